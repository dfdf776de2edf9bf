/*
 * Writes one row of place, time and date into texts that may each be unwired. SetData formats the
 * score through RankingLocalScript and turns the UTC ticks into a local date, which PadLoneDigits
 * then widens.
 */
#include "game/records/report_ranking_view.h"

#include "engine/core/date_time.h"
#include "engine/platform/format.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/records/ranking_local_script.h"

namespace game {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

void ReportRankingView::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Rank", Rank_);
    r.Field("Record", Record_);
    r.Field("Date", Date_);
}

std::string ReportRankingView::PadLoneDigits(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A digit is lone when neither neighbour is a digit: in "5/12" only the 5 gains a zero,
        // giving "05/12".
        const bool lone = IsDigit(text[i]) && (i == 0 || !IsDigit(text[i - 1])) &&
                          (i + 1 == text.size() || !IsDigit(text[i + 1]));
        if (lone) out += '0';
        out += text[i];
    }
    return out;
}

void ReportRankingView::SetData(std::int32_t rank, std::int32_t score, std::int64_t date) {
    if (Rank_) Rank_->SetText(std::to_string(rank));
    // Both values must be 0 for the dash; a score of 0 with a date is still formatted as a time.
    if (Record_)
        Record_->SetText(score == 0 && date == 0 ? "-" : RankingLocalScript::ScoreToString(score));
    if (!Date_) return;
    if (date == 0) {
        Date_->SetText("");
        return;
    }
    // A tick count outside the calendar (a damaged record) shows no date rather than failing.
    if (date < engine::DateTime::MinValue().Ticks() || date > engine::DateTime::MaxValue().Ticks()) {
        Date_->SetText("");
        return;
    }
    // Reached only with ticks inside the DateTime range.
    const engine::DateTime local = engine::DateTime(date, engine::DateTimeKind::Utc).ToLocalTime();
    Date_->SetText(PadLoneDigits(engine::ToString(engine::FormatArg(local), "g")));
}

}  // namespace game
