/*
 * Maps the radio group's selected index to the kind of list wanted and turns its change events
 * into a changed-or-same flag. Without a group, the queries answer as for the all-time list from
 * the top, and the setters do nothing.
 */
#include "game/records/ranking_mode.h"

#include "engine/core/node.h"
#include "engine/scene/reflect.h"
#include "game/ui/button_group_radio.h"


namespace game {

void RankingMode::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Tab", Tab_);
}

rx::Observable<bool> RankingMode::OnTap() const {
    if (!Tab_) return rx::Never<bool>();
    // The selector can outlive this component, so it holds its own reference to the group; if that
    // is empty, the event counts as a change.
    engine::Ref<ButtonGroupRadio> tab(Tab_.Get());
    return Tab_->OnChange().Select([tab](int index) { return !tab || index != tab->IndexOld(); });
}

bool RankingMode::Weekly() const {
    const int i = Tab_ ? Tab_->Index() : AllTop;
    return i == WeeklyTop || i == WeeklyYou;
}

bool RankingMode::Top() const {
    const int i = Tab_ ? Tab_->Index() : AllTop;
    return i == WeeklyTop || i == AllTop;
}

bool RankingMode::TapSame() const { return Tab_ && Tab_->Index() == Tab_->IndexOld(); }

bool RankingMode::Block() const { return Tab_ && Tab_->Block(); }

void RankingMode::SetBlock(bool block) {
    if (Tab_) Tab_->SetBlock(block);
}

void RankingMode::SetState(bool disable_weekly, bool reset_index) {
    if (!Tab_) return;
    for (int i : {WeeklyTop, WeeklyYou})
        if (ButtonBase* b = Tab_->GetButton(i)) b->GetNode()->SetActive(!disable_weekly);
    // With weekly disabled, index 1 moves to 2, while index 3 stays unless reset_index is set.
    if (reset_index || (disable_weekly && Weekly()))
        Tab_->SetIndex(disable_weekly ? AllTop : WeeklyTop);
}

}  // namespace game
