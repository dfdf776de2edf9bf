/*
 * Redraws a menu button from its stage's lock, stars and best score. UpdateView subscribes to
 * nothing, so it must be called again after progress changes; MenuPresenter does so each time the
 * menu is shown.
 */
#include "game/app/menu_button_presenter.h"

#include "engine/scene/reflect.h"
#include "game/records/ranking_local_script.h"

namespace game {

void MenuButtonPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Stage", Stage_);
    r.Field("Button", Button_);
    r.Field("BestTime", BestTime_);
    r.Field("Star1", Star1_);
    r.Field("Star2", Star2_);
    r.Field("Star3", Star3_);
}

void MenuButtonPresenter::UpdateView() {
    if (!Stage_) return;
    // A stage without a map cannot be played, so its button stays disabled too.
    if (Button_) Button_->SetDisable(!Stage_->IsUnlocked() || !Stage_->GetMap());
    const int n = Stage_->BestStar();
    // Stars fill from the first: BestStar 2 sets 1, 1, 0.
    if (Star1_) Star1_->Set(n > 0 ? 1 : 0);
    if (Star2_) Star2_->Set(n > 1 ? 1 : 0);
    if (Star3_) Star3_->Set(n > 2 ? 1 : 0);
    // A score of 0 counts as no record and shows a dash.
    if (BestTime_)
        BestTime_->SetText(Stage_->BestScore() == 0
                               ? "-"
                               : RankingLocalScript::TimeToString(RankingLocalScript::ScoreToTime(
                                     Stage_->BestScore(), StageScript::kTimeLimit)));
}

}  // namespace game
