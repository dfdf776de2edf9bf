/*
 * Fills one ranking row and picks the columns that suit its value type. Set writes the texts
 * first, then switches the time and totals columns, and ends in SetAnimation, which starts or
 * stops the background pulse. Text references may be unset; those columns are then skipped.
 */
#include "game/records/rank_row_presenter.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/node.h"
#include "engine/scene/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/records/ranking_local_script.h"
#include "tween/library.h"
#include "tween/tween.h"
#include "tween/tweener.h"

namespace game {

namespace {

void Show(engine::Text* text, bool visible) {
    // Only a needed change touches the node, so layouts are not dirtied for nothing.
    if (text && text->GetNode()->ActiveSelf() != visible) text->GetNode()->SetActive(visible);
}

void Put(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void RankRowPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Bg", Bg_);
    r.Field("Rank", Rank_);
    r.Field("Name", Name_);
    r.Field("Time", Time_);
    r.Field("TotalPiece", TotalPiece_);
    r.Field("TotalPlay", TotalPlay_);
    r.Field("TotalTime", TotalTime_);
    r.Field("TotalCoin", TotalCoin_);
}

void RankRowPresenter::SetParts(const Parts& p) {
    Bg_ = p.bg;
    Rank_ = p.rank;
    Name_ = p.name;
    Time_ = p.time;
    TotalPiece_ = p.totalPiece;
    TotalPlay_ = p.totalPlay;
    TotalTime_ = p.totalTime;
    TotalCoin_ = p.totalCoin;
}

void RankRowPresenter::Set(std::int32_t value_type, std::int32_t rank, const std::string& name,
                           std::int32_t v0, std::int32_t v1, std::int32_t v2, std::int32_t v3,
                           std::int32_t rank_type) {
    Put(Rank_.Get(), std::to_string(rank));
    Put(Name_.Get(), name);
    const bool totals = value_type == 1;
    if (totals) {
        Put(TotalPiece_.Get(), std::to_string(v0));
        Put(TotalPlay_.Get(), std::to_string(v1));
        // Minutes as hours:minutes; a negative count from the service still reads as a time.
        const std::int64_t minutes = std::max<std::int64_t>(v2, 0);
        char buffer[32];
        // 125 minutes reads "2:05"; the hours are not padded and may pass 24.
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", static_cast<long long>(minutes / 60),
                      static_cast<long long>(minutes % 60));
        Put(TotalTime_.Get(), buffer);
        Put(TotalCoin_.Get(), std::to_string(v3));
    } else {
        // Raising the score to at least 1 makes 0 read as 59'59"99 instead of the cap text.
        Put(Time_.Get(), RankingLocalScript::ScoreToString(std::max(v0, 1)));
    }
    Show(Time_.Get(), !totals);
    Show(TotalPiece_.Get(), totals);
    Show(TotalPlay_.Get(), totals);
    Show(TotalTime_.Get(), totals);
    Show(TotalCoin_.Get(), totals);
    // The pulse is set on each call, so a row reused for another player loses the old highlight.
    SetAnimation(rank_type == 1);
}

void RankRowPresenter::KillPulse() {
    if (Bg_) tween::Kill(Bg_->InstanceId());
}

void RankRowPresenter::SetAnimation(bool enable) {
    if (!Bg_) return;
    // The old tween must go first, or it would keep writing the alpha restored below.
    KillPulse();
    // Negative means not sampled yet. Reading it just once matters, since a later read could catch
    // an alpha halfway through a pulse.
    if (bgAlpha_ < 0) bgAlpha_ = Bg_->Color().a;
    Bg_->SetColor(Bg_->Color().WithAlpha(bgAlpha_));
    // The image is enabled only while pulsing, so other rows show no background.
    Bg_->SetEnabled(enable);
    if (!enable) return;
    engine::Ref<engine::UiImage> ref(Bg_.Get());
    // The alpha swings between kPulseAlpha and the scene's own value, under the image's instance
    // id, which KillPulse uses to find the tween.
    tween::To<float>([ref] { return ref ? ref->Color().a : 0.0f; },
                     [ref](const float& a) {
                         if (ref) ref->SetColor(ref->Color().WithAlpha(a));
                     },
                     bgAlpha_, kPulseSeconds)
        .From(kPulseAlpha)
        .SetLoops(-1, tween::LoopType::Yoyo)
        .SetTarget(Bg_->InstanceId());
}

// After this the pulse resumes only with the next Set or SetAnimation call.
void RankRowPresenter::OnDisable() { KillPulse(); }

}  // namespace game
