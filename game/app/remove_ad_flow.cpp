/*
 * Joins a rewarded advertisement to a yes/no dialog, keeping the loaded-flag subscription until
 * the answer.
 */
#include "game/app/remove_ad_flow.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/ads/ad_reward.h"
#include "game/ui/dialog_presenter.h"

namespace game {

void RunRemoveAdFlow(AdReward* unit, DialogPresenter* dialog, rx::CompositeDisposable& disposerAd) {
    if (!unit || !dialog || dialog->IsOpen()) return;
    unit->SetEnabled(true);
    // Opened first: the loaded flag then decides the yes button, whatever the dialog set.
    engine::Ref<AdReward> ad(unit);
    // `disposerAd` is captured by reference, so it must outlive the open dialog.
    dialog->Show(std::string(), [ad, &disposerAd](bool yes) {
        if (yes && ad) ad->Show([] { engine::Log::Info("Rewarded"); });
        disposerAd.Clear();
    });
    engine::Ref<DialogPresenter> answer(dialog);
    unit->LoadedAsObservable()
        .Subscribe([answer](bool loaded) {
            // Follows the flag while the dialog is open, so yes becomes available when loading
            // finishes.
            if (answer) answer->SetYesButtonDisable(!loaded);
        })
        .AddTo(disposerAd);
}

}  // namespace game
