/*
 * Tests one row of the local records, first its digit padding on plain strings and then a whole
 * row in a scene. SetData turns a place, a score and a date in ticks into three texts, which the
 * tests read back from the Text components handed over through SetTexts.
 */
#include "game/records/report_ranking_view.h"

#include <gtest/gtest.h>

#include "engine/core/date_time.h"
#include "engine/platform/format.h"
#include "engine/ui/text.h"
#include "tests/support/scene_fixture.h"

namespace {

using namespace engine;
using game::ReportRankingView;

// Only a run of exactly one digit is padded: in "3.1.24 7:00 PM" the 3, 1 and 7 change, while 24
// and 00 stay.
TEST(ReportRankingViewPadTest, LoneDigitsGetALeadingZero) {
    const std::pair<const char*, const char*> cases[] = {
        {"5/3/2024 9:05", "05/03/2024 09:05"},
        {"2024/12/24 12:00", "2024/12/24 12:00"},
        {"1", "01"},
        {"", ""},
        {"3.1.24 7:00 PM", "03.01.24 07:00 PM"},
        {"２/3", "２/03"},  // only ASCII digits count, as [0-9] does
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ReportRankingView::PadLoneDigits(in), out) << in;
}

class ReportRowTest : public engine::testing::SceneTest {
  protected:
    ReportRowTest() {
        Node* node = engine.GetScene().CreateRoot("Row");
        row = node->AddComponent<ReportRankingView>();
        rank = node->CreateChild("Rank")->AddComponent<Text>();
        record = node->CreateChild("Record")->AddComponent<Text>();
        date = node->CreateChild("Date")->AddComponent<Text>();
        row->SetTexts(rank, record, date);
    }
    ReportRankingView* row = nullptr;
    Text* rank = nullptr;
    Text* record = nullptr;
    Text* date = nullptr;
};

TEST_F(ReportRowTest, EmptyPlacesOverLimitTimesAndDates) {
    const std::int64_t when = DateTime(2024, 3, 5, 9, 5, 0, DateTimeKind::Utc).Ticks();
    // The expected text goes through the same conversion to local time and the same "g" format, so
    // the test holds in any time zone.
    const std::string shown =
        ReportRankingView::PadLoneDigits(ToString(FormatArg(DateTime(when, DateTimeKind::Utc).ToLocalTime()), "g"));
    struct Case {
        std::int32_t score;
        std::int64_t date;
        const char* record;
        std::string date_text;
    };
    // A score of 0 is ambiguous, and the date decides: without one the place is empty, with one it
    // was played over the limit. 6250 hundredths are 62.5 seconds, or 01'02"50.
    const Case cases[] = {
        {0, 0, "-", ""},                        // no record at this place
        {0, when, "59'59\"99", shown},          // over the limit, but played
        {360000 - 6250, when, "01'02\"50", shown},
        {360000 - 6250, -5, "01'02\"50", ""},   // a damaged time stamp shows no date
    };
    for (const Case& c : cases) {
        // One row serves all cases, so the last one must also clear the date left by the case
        // before it.
        row->SetData(3, c.score, c.date);
        EXPECT_EQ(rank->GetText(), "3");
        EXPECT_EQ(record->GetText(), c.record);
        EXPECT_EQ(date->GetText(), c.date_text) << c.date;
    }
}

}  // namespace
