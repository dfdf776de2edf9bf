/*
 * Feeds ranking lists to a RankingView in a live scene and reads back what a player would see: row
 * texts, the status state, the highlighted row and the scroll position. TimeList produces the
 * input, and a RecordingSetter takes the place of the status display so that its states can be
 * checked. Data enters through SetData, and frames are then run before positions and animations
 * are read. The view keeps its rows for reuse, so one list can leave traces in the next, and
 * several tests show lists in succession for that reason.
 */
#include "game/records/ranking_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/binding/setter_base.h"
#include "game/records/rank_row_presenter.h"
#include "game/records/wr.h"
#include "tests/support/ranking_list_fixture.h"
#include "tests/support/scene_fixture.h"

namespace {

using namespace engine;
using game::RankingView;
using game::RankRowPresenter;
using game::WR;
using game::WRData;
using game::WRHeader;

// Keeps the whole sequence of indices it was given, so the last element is the state now showing.
class RecordingSetter : public game::SetterBase {
  public:
    std::vector<int> states;

  protected:
    void Set_(int index, int, bool) override { states.push_back(index); }
};

// A time list of `n` rows from rank begin + 1; the row at `own` (if any) is the player's.
WR TimeList(int n, int begin = 0, int own = -1) {
    // Scores count down from 360000 in hundredths of a second, so row i stands for a time of 10 *
    // i seconds and the list is already in best-first order. The fifth value of a row is its type,
    // where 1 marks the player's own.
    WR wr;
    wr.Header = WRHeader{0, begin, n, 1'767'225'600};
    for (int i = 0; i < n; ++i)
        wr.Data.push_back({360000 - 1000 * i, 0, 0, 0, i == own ? 1 : 0, "p" + std::to_string(i)});
    return wr;
}

class RankingViewTest : public engine::testing::SceneTest {
  protected:
    RankingViewTest() {
        Node* canvas = AddCanvas();
        // A view 1000 high with rows of 100 shows ten at a time, and the centring test builds its
        // arithmetic on these sizes.
        const auto list = engine::testing::BuildRankingList(canvas, {1080, 1000}, {1080, 100});
        scroll = list.scroll;
        Node* row = list.rowTemplate;
        status = canvas->AddComponent<RecordingSetter>();
        view = canvas->AddComponent<RankingView>();
        view->SetParts({row, scroll, nullptr, status, nullptr});
        Frame();
    }
    Text* TextOf(RankRowPresenter* row, const char* name) {
        return row->GetNode()->Find(name)->GetComponent<Text>();
    }
    std::vector<std::string> Ranks() {
        std::vector<std::string> ranks;
        // Passing false leaves out rows that are kept but not in use. With true they are included,
        // which is how the reuse of rows is checked.
        for (RankRowPresenter* row : view->GetRankRows(false)) ranks.push_back(TextOf(row, "Rank")->GetText());
        return ranks;
    }
    bool Pulses(RankRowPresenter* row) {
        return row->GetNode()->Find("Bg")->GetComponent<UiImage>()->Enabled();
    }

    ScrollRect* scroll = nullptr;
    RecordingSetter* status = nullptr;
    RankingView* view = nullptr;
};

TEST_F(RankingViewTest, ListsFailuresAndEmptyListsGetTheirStatusAndNoRows) {
    // The rows stay in place and only the header is removed, so the error can't be caused by an
    // empty body.
    WR headerless = TimeList(3);
    headerless.Header.reset();
    WR negative = TimeList(3);
    negative.Header->Length = -1;
    WR short_body = TimeList(2);
    short_body.Header->Length = 5;  // promises more rows than it sends
    WR far_date = TimeList(1);
    far_date.Header->Date = 1'000'000'000'000'000;  // no date-time can hold it
    struct Case {
        const char* what;
        std::optional<WR> wr;
        int status;
        std::vector<std::string> ranks;
    };
    const std::vector<Case> cases = {
        {"three rows from rank 11", TimeList(3, 10), RankingView::kNone, {"11", "12", "13"}},
        {"no answer", std::nullopt, RankingView::kError, {}},
        {"no header", headerless, RankingView::kError, {}},
        {"negative length", negative, RankingView::kError, {}},
        {"empty list", TimeList(0), RankingView::kEmpty, {}},
        {"short body", short_body, RankingView::kNone, {"1", "2"}},
        {"far date", far_date, RankingView::kNone, {"1"}},
    };
    // All cases run on the same view, so their order matters: "no answer" has to hide the three
    // rows of the case before it, and "short body" has to bring some back. A scroll position of 1
    // is the top.
    for (const Case& c : cases) {
        view->SetData(c.wr, 0, false);
        Frame();
        EXPECT_EQ(status->states.back(), c.status) << c.what;
        EXPECT_EQ(Ranks(), c.ranks) << c.what;
        EXPECT_EQ(view->ScrollPositionDefault(), 1.0f) << c.what;
    }
    // Rows are reused, never destroyed: the most ever shown were three.
    EXPECT_EQ(view->GetRankRows(true).size(), 3u);
    // This reads the state left by the last case, the far date, so that case has to stay at the
    // end of the table. An unusable date falls back to the epoch while the rows are still listed.
    EXPECT_EQ(view->WeeklyTimeLimit(), DateTime::UnixEpoch()) << "the out-of-range date";
    view->SetData(TimeList(1), 0, false);
    EXPECT_EQ(view->WeeklyTimeLimit(), DateTime::FromUnixTimeSeconds(1'767'225'600));

    view->SetLoading();
    EXPECT_EQ(status->states.back(), RankingView::kLoading);
    EXPECT_TRUE(Ranks().empty());
}

TEST_F(RankingViewTest, RowsShowTimesOrTotals) {
    // Creates rows without any list data, so that Set can be called on one directly.
    view->ResizeContent(2);
    RankRowPresenter* row = view->GetRankRows(false)[0];
    struct Case {
        int type, v0, v2;
        const char* shown;  // the time, or the total time
    };
    // A score of 1 is 359999 hundredths, which is exactly 59'59"99. A score of 0 would be a full
    // hour and is held at the same text. 6123 hundredths are 61.23 seconds, and 125 minutes are
    // 2:05.
    const Case cases[] = {
        {0, 0, 0, "59'59\"99"},      // no score reads as the cap
        {0, 1, 0, "59'59\"99"},
        {0, 360000 - 6123, 0, "01'01\"23"},
        {1, 7, 125, "2:05"},          // minutes as hours:minutes
        {1, 7, 0, "0:00"},
    };
    for (const Case& c : cases) {
        // The same row takes every case, so the change from type 0 to type 1 must both hide the
        // time and show the totals. Only V0 and V2 vary, and 90 is the value expected as coins.
        row->Set(c.type, 4, "Ann", c.v0, 3, c.v2, 90, 0);
        const bool totals = c.type == 1;
        EXPECT_EQ(TextOf(row, totals ? "TotalTime" : "Time")->GetText(), c.shown);
        EXPECT_EQ(TextOf(row, "Time")->GetNode()->ActiveSelf(), !totals);
        EXPECT_EQ(TextOf(row, "TotalCoin")->GetNode()->ActiveSelf(), totals);
        EXPECT_EQ(TextOf(row, "Rank")->GetText(), "4");
    }
    EXPECT_EQ(TextOf(row, "TotalPiece")->GetText(), "7");
    EXPECT_EQ(TextOf(row, "TotalCoin")->GetText(), "90");
}

TEST_F(RankingViewTest, AroundMeCentresThePlayersRowAndPulsesIt) {
    view->SetData(TimeList(100, 0, 50), 0, true);
    Frame(2);
    // 100 rows of 100 in a view of 1000: the 51st row's centre is 5050 down, so the view's top
    // is 4550 of the 9000 it can scroll.
    const float expected = 1.0f - 4550.0f / 9000.0f;
    EXPECT_NEAR(view->ScrollPositionDefault(), expected, 1e-3);
    // The view's own target is checked before this wait and the scroll area's actual position
    // after it. The wait also gives the pulse time to move away from its starting alpha.
    Wait(1.2);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), expected, 1e-3);
    const auto rows = view->GetRankRows(false);
    EXPECT_TRUE(Pulses(rows[50]));
    EXPECT_FALSE(Pulses(rows[49]));
    EXPECT_FALSE(Pulses(rows[51]));
    // The alpha must lie below 0.8, which shows that the animation has moved, and no lower than
    // 0.2.
    const float alpha = rows[50]->GetNode()->Find("Bg")->GetComponent<UiImage>()->Color().a;
    EXPECT_LT(alpha, 0.8f - 1e-3) << "the pulse runs";
    EXPECT_GE(alpha, 0.2f - 1e-3);

    // A top list afterwards: the player's row is still marked, but the list stays at the top.
    view->SetData(TimeList(100, 0, 50), 0, false);
    Frame(3);
    EXPECT_TRUE(Pulses(view->GetRankRows(false)[50]));
    EXPECT_EQ(view->ScrollPositionDefault(), 1.0f);
    // The scroll area itself must be back at the top, not only the view's target, since the
    // earlier list left it near the middle.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4);
}

}  // namespace
