#pragma once
// The ranking screen's four mode tabs: weekly or all-time, from the top or around the player.
// The weekly pair is hidden for stages without a weekly list.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "game/ui/button_group_radio.h"
#include "rx/observable.h"

namespace game {


class RankingMode : public engine::Component {
    ENGINE_COMPONENT(RankingMode)

  public:
    // Tab positions in the radio group.
    static constexpr int WeeklyTop = 0, WeeklyYou = 1, AllTop = 2, AllYou = 3;

    void Reflect(engine::Reflector& r) override;

    // True when another tab was chosen, false when the selected one was tapped again.
    rx::Observable<bool> OnTap() const;
    bool Weekly() const;
    bool Top() const;
    bool TapSame() const;
    bool Block() const;
    void SetBlock(bool block);
    // Hides or shows the weekly tabs; moves off a hidden tab (or to the first visible one when
    // `reset_index`) by code, so the group announces only a real change.
    void SetState(bool disable_weekly, bool reset_index);

    ButtonGroupRadio* Tab() const { return Tab_.Get(); }
    void SetTab(ButtonGroupRadio* tab) { Tab_ = tab; }

  private:
    engine::Ref<ButtonGroupRadio> Tab_;
};

}  // namespace game
