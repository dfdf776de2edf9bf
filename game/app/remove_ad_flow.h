#pragma once
// The flow that the title and settings screens share to turn advertising off for a while: the
// rewarded unit starts loading, the confirmation dialog opens with its yes disabled while no
// advertisement is loaded, and yes shows the advertisement. The window without advertising is
// the business of the reward-window component on that unit.

#include "rx/composite_disposable.h"

namespace game {

class AdReward;
class DialogPresenter;

// `disposerAd` holds the loaded-flag subscription; it is cleared when the dialog is answered.
// Nothing happens without a unit or a dialog, or while the dialog is open.
void RunRemoveAdFlow(AdReward* unit, DialogPresenter* dialog, rx::CompositeDisposable& disposerAd);

}  // namespace game
