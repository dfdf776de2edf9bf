/*
 * Shows one stage's records in its block. Refresh pulls the display name, the ranking and the best
 * star count from the stage and hands them to the wired texts, rows and setters.
 */
#include "game/records/report_ranking_group.h"

#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/binding/setter_base.h"
#include "game/puzzle/stage_script.h"
#include "game/records/ranking_local_script.h"
#include "game/records/report_ranking_view.h"

namespace game {

void ReportRankingGroup::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Stage", Stage_);
    r.Field("HeaderText", HeaderText_);
    r.Field("Stars", Stars_);
    r.Field("Ranking", Ranking_);
}

void ReportRankingGroup::SetParts(const Parts& p) {
    Stage_ = p.stage;
    HeaderText_ = p.headerText;
    Stars_ = p.stars;
    Ranking_ = p.ranking;
}

void ReportRankingGroup::Refresh() {
    // Without a stage the block keeps whatever it showed before.
    if (!Stage_) return;
    if (HeaderText_) HeaderText_->SetText(Stage_->GetDisplayName());
    const RankingLocalScript& records = Stage_->Ranking();
    // The wired rows set how many places are asked for: row 0 takes record 0 and is shown as place
    // 1.
    for (std::size_t i = 0; i < Ranking_.size(); ++i) {
        if (!Ranking_[i]) continue;
        const RankingData record = records.Get(static_cast<int>(i));
        Ranking_[i]->SetData(static_cast<std::int32_t>(i + 1), record.v0, record.Timestamp.Ticks());
    }
    const int stars = Stage_->BestStar();
    for (const auto& setter : Stars_)
        if (setter) setter->Set(stars);
}

}  // namespace game
