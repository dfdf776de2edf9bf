/*
 * Writes the round's progress and time into the header's texts and passes showing and hiding on to
 * the transition, skipping parts that are not set.
 */
#include "game/puzzle/game_header_view.h"

#include <string>

#include "engine/scene/reflect.h"
#include "game/records/ranking_local_script.h"

namespace game {

void GameHeaderView::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Counter", Counter_);
    r.Field("Timer", Timer_);
    r.Field("Transition", Transition_);
    r.Field("CenterCircle", CenterCircle_);
}

void GameHeaderView::UpdateCounter(int placed, int needed) {
    // Three placed of 47 reads "3/47".
    if (Counter_) Counter_->SetText(std::to_string(placed) + "/" + std::to_string(needed));
}

void GameHeaderView::UpdateTimer(float time) {
    if (Timer_) Timer_->SetText(RankingLocalScript::TimeToString(time));
}

void GameHeaderView::Show(bool counter_and_timer) {
    if (CenterCircle_) CenterCircle_->SetActive(counter_and_timer);
    if (Counter_) Counter_->GetNode()->SetActive(counter_and_timer);
    if (Timer_) Timer_->GetNode()->SetActive(counter_and_timer);
    if (Transition_) Transition_->Show();
}

// Only a forced hide switches the centre circle off here. Otherwise it stays active while the
// transition runs, until the next Show sets it.
void GameHeaderView::Hide(bool forced) {
    if (Transition_) Transition_->Hide(forced);
    if (forced && CenterCircle_) CenterCircle_->SetActive(false);
}

}  // namespace game
