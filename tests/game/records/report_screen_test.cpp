// The report screen: the totals panel (sending over the real ranking server on loopback), the
// per-stage blocks of local records, and where closing the report returns to.

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/app/scene.h"
#include "game/binding/binding_int.h"
#include "game/puzzle/stage_script.h"
#include "game/records/ranking_local_script.h"
#include "game/records/ranking_presenter.h"
#include "game/records/ranking_velmora.h"
#include "game/records/report_presenter.h"
#include "game/records/report_ranking_group.h"
#include "game/records/report_ranking_view.h"
#include "game/records/stats_presenter.h"
#include "game/ui/button_base.h"
#include "tests/game/records/records_screen_fixture.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/screen_frame_fakes.h"
#include "tests/support/tap_button.h"

namespace {

using namespace engine;
using game::BindingInt;
using game::SceneEnum;
using game::StageScript;
using game::StatsPresenter;

// Sets up what the report's panels share: a scene state starting at Menu, a fake header and
// footer, the bound totals and a yes/no dialog with a name field. Each test then adds just the
// panel it needs. The base class has already started the server and loaded the stages when this
// constructor runs, so forest and totals can be used at once.
class ReportScreenTest : public game::testing::RecordsScreenTest {
  protected:
    ReportScreenTest() : RecordsScreenTest("report-screen") {
        canvas = AddCanvas();
        Node* holder = canvas->CreateChild("State");
        scene = holder->AddComponent<game::Scene>();
        scene->SetSceneInspector(SceneEnum::Menu);
        header = holder->AddComponent<game::testing::FakeScreenHeader>();
        footer = holder->AddComponent<game::testing::FakeScreenFooter>();
        ranking = holder->AddComponent<game::RankingPresenter>();
        for (auto** v : {&piece, &play, &time, &coin, &lastSent}) *v = holder->AddComponent<BindingInt>();
        dialog = engine::testing::MakeYesNoDialog(canvas);
        Node* inputNode = dialog.dialog->GetNode()->CreateChild("Input");
        nameInput = inputNode->AddComponent<InputField>();
        nameInput->SetTextComponent(inputNode->AddComponent<Text>());
        auto* no = dialog.dialog->GetNode()->Find("No")->GetComponent<game::ButtonBase>();
        for (game::ButtonBase* b : {dialog.yes, no}) {
            b->SetType(game::ButtonType::TapMore);  // the dialog is answered more than once
            b->Reset();
        }
        // The parts are handed over together with the input field, through which the tests read
        // the offered name and enter another.
        dialog.dialog->SetParts(dialog.message, dialog.yes, no, nameInput);
        Frame(2);
    }
    Text* AddText(Node* parent, const std::string& name) {
        return parent->CreateChild(name)->AddComponent<Text>();
    }
    game::ButtonBase* AddButton(Node* parent, const std::string& name, Vector2 at) {
        return game::testing::AddTapButton(parent, name, {200, 100}, at);
    }
    // The statistics panel, shown at once.
    void BuildStats() {
        Node* panel = canvas->CreateChild("Stats");
        // The panel stays inactive until SetParts has run, so that the presenter has its parts
        // when it is activated. Tests set the bindings before calling this, and the texts show
        // those values.
        panel->SetActive(false);
        stats = panel->AddComponent<StatsPresenter>();
        send = AddButton(panel, "Send", kSendAt);
        view = AddButton(panel, "View", kViewAt);
        stats->SetParts({scene, ranking, dialog.dialog, totals, piece, play, time, coin, lastSent,
                         nullptr, AddText(panel, "Header"), AddText(panel, "Piece"),
                         AddText(panel, "Play"), AddText(panel, "Time"), AddText(panel, "Coin"),
                         nullptr, send, view});
        panel->SetActive(true);
        Frame(2);
    }
    std::string Shown(const char* name) {
        return stats->GetNode()->Find(name)->GetComponent<Text>()->GetText();
    }
    // Switching the panel off and on makes it evaluate the bindings again, as a player's return to
    // the screen would. The tests call this before they check the send button against changed
    // totals.
    void Reopen(Node* node) {
        node->SetActive(false);
        node->SetActive(true);
        Frame();
    }
    void Tap(Vector2 at) {
        Wait(0.5);  // taps a player could make, not a double tap
        in.Tap(0, at);
        Frame(3);
    }
    // Asks the server for the list directly, bypassing the panel, so a test sees what was really
    // stored. A failed request also calls back, with no list, so done is tracked separately and
    // the wait ends in both cases.
    std::optional<game::WR> Fetch(std::int32_t stage) {
        bool done = false;
        std::optional<game::WR> list;
        game::RankingVelmora::Request(false, stage, 0, 100, [&](const std::optional<game::WR>& wr) {
            done = true;
            list = wr;
        });
        // Only the client loop is run here, while Until also advances scene frames. Waiting on the
        // screen's own state needs Until.
        EXPECT_TRUE(game::testing::RunFramesUntil(loop, [&] { return done; }));
        return list;
    }

    // The centres are 500 apart and the buttons 200 wide, so a tap can reach only one of them.
    static constexpr Vector2 kSendAt{200, 1500}, kViewAt{700, 1500};
    Node* canvas = nullptr;
    game::Scene* scene = nullptr;
    game::testing::FakeScreenHeader* header = nullptr;
    game::testing::FakeScreenFooter* footer = nullptr;
    game::RankingPresenter* ranking = nullptr;
    BindingInt *piece = nullptr, *play = nullptr, *time = nullptr, *coin = nullptr, *lastSent = nullptr;
    engine::testing::YesNoDialog dialog;
    InputField* nameInput = nullptr;
    StatsPresenter* stats = nullptr;
    game::ButtonBase *send = nullptr, *view = nullptr;
};

TEST_F(ReportScreenTest, PlayTimeShowsHoursAndMinutes) {
    struct Case {
        int seconds;
        const char* shown;
    };
    // Seconds are dropped, not rounded: 7384 is 2 hours, 3 minutes and 4 seconds, shown as 2:03.
    // Hours keep counting past a day, so 360000 gives 100:00, and a negative time reads as zero.
    for (const Case& c : {Case{0, "0:00"}, Case{59, "0:00"}, Case{3600, "1:00"}, Case{7384, "2:03"},
                          Case{360000, "100:00"}, Case{-5, "0:00"}})
        EXPECT_EQ(StatsPresenter::FormatPlayTime(c.seconds), c.shown) << c.seconds;
}

TEST_F(ReportScreenTest, TotalsAreShownAndSentOnceWithinTheServicesRange) {
    // 1,234,567 lies above the 999999 that the service is sent, and -5 lies below zero, so both
    // ends of the range are tested in one send.
    piece->SetValue(1'234'567);
    play->SetValue(12);
    time->SetValue(7384);
    coin->SetValue(-5);
    game::RankingVelmora::SetName("Ann");
    BuildStats();
    EXPECT_EQ(Shown("Header"), "Totals map");
    EXPECT_EQ(Shown("Piece"), "1,234,567");
    EXPECT_EQ(Shown("Time"), "2:03");
    EXPECT_FALSE(send->Disable());

    // The first tap only opens the dialog. The send starts with the yes button, after the name
    // could be edited, and the edited name replaces the stored one.
    Tap(kSendAt);
    ASSERT_TRUE(dialog.dialog->IsOpen());
    EXPECT_EQ(nameInput->GetText(), "Ann") << "the stored name is offered";
    nameInput->SetText("Ada");
    Tap(dialog.yesAt);
    EXPECT_TRUE(send->Disable()) << "no second send while one is in flight";
    // The full count is remembered, not the limited one that was sent. With 999999 here the total
    // would still look new, and the button would be enabled again straight after the send.
    ASSERT_TRUE(Until([&] { return lastSent->Value() == 1'234'567; }));
    EXPECT_TRUE(send->Disable());
    EXPECT_EQ(game::RankingVelmora::Name(), "Ada");

    const auto list = Fetch(totals->GetNumber());
    ASSERT_TRUE(list && list->Header);
    ASSERT_EQ(list->Data.size(), 1u);
    const game::WRData& row = list->Data[0];
    EXPECT_EQ(row.Name, "Ada");
    // The totals are limited and converted on the way: 1,234,567 pieces become 999999, 7384
    // seconds become 123 whole minutes, and -5 coins become 0.
    EXPECT_EQ(std::vector<int>({row.V0, row.V1, row.V2, row.V3}), std::vector<int>({999999, 12, 123, 0}));

    Reopen(stats->GetNode());
    EXPECT_TRUE(send->Disable()) << "nothing new since the send";
    // One more piece than at the last send is enough to enable the button again.
    piece->SetValue(piece->Value() + 1);
    Reopen(stats->GetNode());
    EXPECT_FALSE(send->Disable());

    // Viewing hands the totals stage to the ranking before the scene changes, so the ranking opens
    // on the right list.
    Tap(kViewAt);
    EXPECT_EQ(ranking->InitialStage(), totals);
    EXPECT_EQ(scene->Current(), SceneEnum::Ranking);
}

TEST_F(ReportScreenTest, AFailedSendChangesNothingAndCanBeRetried) {
    game::RankingVelmora::SetBaseURL(DownURL());
    piece->SetValue(40);
    // A value other than 0 shows that a failure leaves the last count alone instead of clearing
    // it. Being below 40, it also lets the button start enabled.
    lastSent->SetValue(10);
    BuildStats();
    Tap(kSendAt);
    Tap(dialog.yesAt);
    // The button is disabled while a send is in flight, so its return is the sign that the failure
    // has arrived.
    ASSERT_TRUE(Until([&] { return !send->Disable(); })) << "enabled again after the failure";
    EXPECT_EQ(lastSent->Value(), 10);

    Tap(kSendAt);
    EXPECT_TRUE(dialog.dialog->IsOpen());
    Tap(dialog.noAt);
    EXPECT_FALSE(send->Disable()) << "no: nothing sent";

    // The working address is restored without rebuilding the panel, so the retry goes through the
    // same presenter that saw the failure.
    game::RankingVelmora::SetBaseURL(server.BaseURL());
    Tap(kSendAt);
    EXPECT_TRUE(dialog.dialog->IsOpen());
    Tap(dialog.yesAt);
    // The dialog closes on the answer itself and does not wait for the server. Completion shows
    // only in lastSent, which the next line waits for.
    EXPECT_FALSE(dialog.dialog->IsOpen());
    ASSERT_TRUE(Until([&] { return lastSent->Value() == 40; }));
    const auto list = Fetch(totals->GetNumber());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Data.size(), 1u) << "one entry for the player";
}

TEST_F(ReportScreenTest, StageBlockShowsLocalRecordsAndEmptyPlaces) {
    auto& records = forest->Ranking();
    // The limit of 3600 seconds corresponds to the score of 360000, so 50 and 75.5 seconds come
    // back as 00'50"00 and 01'15"50. No date is passed in, so the record gets one inside Insert.
    records.Insert(game::RankingLocalScript::TimeToScore(50, 3600), 0, 0, 0, true, false);
    records.Insert(game::RankingLocalScript::TimeToScore(75.5f, 3600), 0, 0, 0, true, false);
    records.Insert(0, 0, 0, 0, true, false);  // over the limit, but dated

    Node* block = canvas->CreateChild("Block");
    block->SetActive(false);
    auto* group = block->AddComponent<game::ReportRankingGroup>();
    auto* stars = block->AddComponent<game::testing::StateRecorder>();
    std::vector<engine::Ref<game::ReportRankingView>> rows;
    for (int i = 0; i < 5; ++i) {
        Node* r = block->CreateChild("Row" + std::to_string(i));
        auto* row = r->AddComponent<game::ReportRankingView>();
        row->SetTexts(AddText(r, "Rank"), AddText(r, "Record"), AddText(r, "Date"));
        rows.emplace_back(row);
    }
    Text* name = AddText(block, "Name");
    group->SetParts({forest, name, {stars}, rows});
    block->SetActive(true);
    Frame();

    auto text = [&](int i, const char* field) {
        return block->Find("Row" + std::to_string(i) + "/" + field)->GetComponent<Text>()->GetText();
    };
    EXPECT_EQ(name->GetText(), "Forest map");
    // Comparing the whole list requires exactly one state change, to 3, and not merely a correct
    // final state.
    EXPECT_EQ(stars->states, std::vector<int>{3});
    // Three records fill five places. The third has a score of 0 but a date, so it reads as the
    // cap, and the two unused places show a dash.
    const std::vector<std::string> records_shown = {"00'50\"00", "01'15\"50", "59'59\"99", "-", "-"};
    // The dates depend on when and where the test runs, so their shape is checked instead of their
    // text. Each run of digits must have at least two: "05/03/2024 09:05" matches and "5/3/2024
    // 9:05" does not. An empty text fails too.
    const std::regex padded("[^0-9]*([0-9]{2,}[^0-9]+)*[0-9]{2,}[^0-9]*");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(text(i, "Rank"), std::to_string(i + 1));
        EXPECT_EQ(text(i, "Record"), records_shown[i]) << i;
        if (i < 3)
            EXPECT_TRUE(std::regex_match(text(i, "Date"), padded)) << text(i, "Date");
        else
            EXPECT_EQ(text(i, "Date"), "") << i;
    }
}

TEST_F(ReportScreenTest, ClosingReturnsToTheScreenTheReportWasOpenedFrom) {
    Node* panel = canvas->CreateChild("Report");
    panel->SetActive(false);  // the transition activates it on entry
    auto* report = panel->AddComponent<game::ReportPresenter>();
    report->SetParts({scene, header, footer, nullptr, nullptr, nullptr});
    // Initialize runs while the panel is still inactive and before any scene change, so the report
    // is in place when the scene moves from Result to Report.
    report->Initialize();
    scene->Set(SceneEnum::Result);
    scene->Set(SceneEnum::Report);
    panel->SetActive(true);
    EXPECT_EQ(report->PreviousScene(), SceneEnum::Result);
    scene->Set(SceneEnum::Ranking);  // the totals ranking, opened from the report
    scene->Set(SceneEnum::Report);
    // The detour to the ranking must not count as the place the report was opened from. If it did,
    // closing would lead to the ranking and the player would never get back to the result.
    EXPECT_EQ(report->PreviousScene(), SceneEnum::Result);
    // Sends the header's close event directly, in place of a tap on a button.
    header->close.OnNext({});
    EXPECT_EQ(scene->Current(), SceneEnum::Result);
}

}  // namespace
