// The ranking screen over the real ranking server on loopback (and over a server that is down
// or answers garbage).

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/scene.h"
#include "game/puzzle/stage_script.h"
#include "game/records/rank_row_presenter.h"
#include "game/records/ranking_mode.h"
#include "game/records/ranking_presenter.h"
#include "game/records/ranking_stage.h"
#include "game/records/ranking_velmora.h"
#include "game/records/ranking_view.h"
#include "game/ui/button_base.h"
#include "game/ui/button_group_radio.h"
#include "game/ui/canvas_transition.h"
#include "tests/game/records/records_screen_fixture.h"
#include "tests/support/ranking_list_fixture.h"
#include "tests/support/screen_frame_fakes.h"

namespace {

using namespace engine;
using game::RankingMode;
using game::RankingView;
using game::SceneEnum;
using game::StageScript;

// Builds the whole ranking panel in code: tabs, stage chooser, list view and presenter, with fakes
// for header and footer. The status recorder keeps each state the view reports, so tests can check
// passing states as well as the last one.
class RankingScreenTest : public game::testing::RecordsScreenTest {
  protected:
    RankingScreenTest() : RecordsScreenTest("ranking-screen") {
        Node* canvas = AddCanvas();
        Node* holder = canvas->CreateChild("State");
        scene = holder->AddComponent<game::Scene>();
        header = holder->AddComponent<game::testing::FakeScreenHeader>();
        footer = holder->AddComponent<game::testing::FakeScreenFooter>();

        Node* panel = canvas->CreateChild("Ranking");
        panel->GetRectTransform()->SetSizeDelta({1080, 1920});
        panel->AddComponent<CanvasGroup>();
        panel->SetActive(false);
        auto* transition = panel->AddComponent<game::CanvasTransition>();
        // With no transition time the panel opens and closes without the tests having to wait for
        // an animation.
        transition->ShowDuration = transition->HideDuration = 0;

        const auto list = engine::testing::BuildRankingList(panel, {1080, 1000}, {1080, 100});
        status = panel->AddComponent<game::testing::StateRecorder>();
        view = panel->AddComponent<RankingView>();
        view->SetParts({list.rowTemplate, list.scroll, nullptr, status, nullptr});

        for (int i = 0; i < 4; ++i) {
            Node* n = panel->CreateChild("Tab" + std::to_string(i));
            n->GetRectTransform()->SetSizeDelta({200, 100});
            n->GetRectTransform()->SetPosition({TabAt(i).x, TabAt(i).y, 0});
            n->AddComponent<UiImage>();
            auto* b = n->AddComponent<game::ButtonBase>();
            b->SetType(game::ButtonType::TapMore);
            b->Reset();
            tabs.push_back(b);
        }
        auto* group = panel->AddComponent<game::ButtonGroupRadio>();
        // The order ties each button to its RankingMode value, since the tests use those constants
        // as tab indexes in TapTab and TabShown.
        group->SetButtons({tabs[0], tabs[1], tabs[2], tabs[3]});
        mode = panel->AddComponent<RankingMode>();
        mode->SetTab(group);

        dropdown = panel->CreateChild("Dropdown")->AddComponent<Dropdown>();
        Node* title = panel->CreateChild("Title");
        titleText = title->AddComponent<Text>();
        chooser = panel->AddComponent<game::RankingStage>();
        // Only forest and isles are on offer in the dropdown. The third stage, totals, is left out
        // on purpose, for the case of a stage that is shown but cannot be chosen.
        chooser->SetParts({{forest, isles}, dropdown, title, titleText});

        presenter = panel->AddComponent<game::RankingPresenter>();
        presenter->SetParts({scene, header, footer, nullptr, chooser, mode, view, transition});
        // Initialize comes after every part has been handed over, and the scene then starts on
        // Menu so that a later switch to Ranking is a real change.
        presenter->Initialize();
        scene->SetSceneInspector(SceneEnum::Menu);
        Frame(2);
    }
    // Centres at x = 150, 400, 650 and 900; with tabs 200 wide that leaves gaps of 50, so a tap
    // hits one tab.
    static Vector2 TabAt(int i) { return {150.0f + 250 * i, 1800}; }
    void TapTab(int i) {
        const Vector3 at = tabs[i]->GetRectTransform()->Position();  // the panel has moved in
        in.Tap(0, {at.x, at.y});
        Frame(2);
    }
    // Frames with real time passing until the list is no longer loading.
    bool Answered() {
        // Becomes true for an error as well as for a list, as it only watches the request block.
        // Tests check the recorded status to tell the two apart.
        return Until([&] { return !presenter->RequestBlock(); });
    }
    // The stage is set before the scene changes, because entering Ranking is what starts the
    // request. A null stage means the first one in the list.
    void Open(StageScript* initial) {
        presenter->SetInitialStage(initial);
        scene->Set(SceneEnum::Ranking);
        Frame();
    }
    // Sends one entry as a new player, who stays the current one afterwards, so the last sender is
    // "me" on the screen. The ASSERT macros need a void function, and a failed one leaves only
    // this helper, not the calling test.
    void Send(std::int32_t stage, const std::string& name, std::int32_t v0) {
        game::EncryptPlayerPrefs::DeleteKey("RankingUid");
        game::RankingVelmora::Initialize(42);
        game::RankingVelmora::SetName(name);
        std::optional<bool> ok;
        game::RankingVelmora::SendScore(stage, v0, 0, 0, 0, false, [&](bool r) { ok = r; });
        ASSERT_TRUE(game::testing::RunFramesUntil(loop, [&] { return ok.has_value(); }));
        ASSERT_TRUE(*ok);
    }
    // The names in the order of the rows, read from the text nodes the player would see.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (auto* row : view->GetRankRows(false))
            names.push_back(row->GetNode()->Find("Name")->GetComponent<Text>()->GetText());
        return names;
    }
    bool TabShown(int i) { return tabs[i]->GetNode()->ActiveSelf(); }

    game::Scene* scene = nullptr;
    game::testing::FakeScreenHeader* header = nullptr;
    game::testing::FakeScreenFooter* footer = nullptr;
    game::testing::StateRecorder* status = nullptr;
    RankingView* view = nullptr;
    std::vector<game::ButtonBase*> tabs;
    RankingMode* mode = nullptr;
    Dropdown* dropdown = nullptr;
    Text* titleText = nullptr;
    game::RankingStage* chooser = nullptr;
    game::RankingPresenter* presenter = nullptr;
};

TEST_F(RankingScreenTest, OpensOnTheFirstStageAndSwitchesModesOneRequestAtATime) {
    Send(3, "Ann", 350000);
    Send(3, "Ben", 355000);
    Send(3, "Me", 340000);  // the last identifier is the player's own
    // A loopback answer can arrive within the frame that asked on a busy machine, so the screen is
    // looked at the moment it shows the loading state; a second request then is dropped.
    struct Loading {
        bool request, tabs, chooser;
    };
    std::vector<Loading> loading;
    // Runs inside the view's change to the loading state, before any answer can be handled. It
    // notes the three blocks at that moment and then asks again, which must be ignored.
    status->onSet = [&](int state) {
        if (state != RankingView::kLoading) return;
        loading.push_back({presenter->RequestBlock(), mode->Block(), chooser->Block()});
        presenter->Request();
    };
    auto loadings = [&] { return std::count(status->states.begin(), status->states.end(), RankingView::kLoading); };
    Open(nullptr);
    EXPECT_EQ(chooser->Current(), forest);
    EXPECT_EQ(mode->Tab()->Index(), RankingMode::WeeklyTop);
    // A single entry shows that the nested Request did not start another load: an accepted one
    // would have reported loading again.
    ASSERT_EQ(loading.size(), 1u);
    EXPECT_TRUE(loading[0].request);
    EXPECT_TRUE(loading[0].tabs) << "the tabs take no input while the list loads";
    EXPECT_TRUE(loading[0].chooser);
    ASSERT_TRUE(Answered());
    EXPECT_FALSE(mode->Block());
    EXPECT_FALSE(chooser->Block());
    EXPECT_EQ(status->states.back(), RankingView::kNone);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ben", "Ann", "Me"}));
    const auto rows = view->GetRankRows(false);
    // The background marks the player's own row: "Me" sent last and, with 340000, ranks third.
    EXPECT_TRUE(rows[2]->GetNode()->Find("Bg")->GetComponent<UiImage>()->Enabled());
    EXPECT_FALSE(rows[0]->GetNode()->Find("Bg")->GetComponent<UiImage>()->Enabled());

    // The selected tab again: no request, only a scroll back.
    const std::size_t statuses = status->states.size();
    TapTab(RankingMode::WeeklyTop);
    EXPECT_FALSE(presenter->RequestBlock());
    // Not one new status was recorded, so the tap did not even pass through the loading state.
    EXPECT_EQ(status->states.size(), statuses);

    TapTab(RankingMode::AllYou);
    EXPECT_FALSE(mode->Weekly());
    EXPECT_FALSE(mode->Top());
    ASSERT_TRUE(Answered());
    ASSERT_EQ(loading.size(), 2u);
    EXPECT_TRUE(loading[1].request && loading[1].tabs && loading[1].chooser);
    EXPECT_EQ(loadings(), 2) << "one request per opening and per tab, none for the dropped ones";
    EXPECT_EQ(status->states.back(), RankingView::kNone);
    // With just three players, the page around "Me" holds the same rows as the top of the list.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ben", "Ann", "Me"}));
    // The handler refers to locals of this test, while the recorder lives on until the fixture is
    // torn down.
    status->onSet = nullptr;

    header->close.OnNext({});
    EXPECT_EQ(scene->Current(), SceneEnum::Menu);
}

TEST_F(RankingScreenTest, WeeklyTabsFollowTheStageAndAStageOutsideTheListIsOnlyShown) {
    Open(isles);
    ASSERT_TRUE(Answered());
    // The isles have no weekly lists, so both weekly tabs are hidden and the first remaining one
    // is selected.
    EXPECT_EQ(mode->Tab()->Index(), RankingMode::AllTop);
    EXPECT_FALSE(TabShown(RankingMode::WeeklyTop));
    EXPECT_FALSE(TabShown(RankingMode::WeeklyYou));
    EXPECT_EQ(status->states.back(), RankingView::kEmpty) << "no one has sent for this stage";

    // Moves off the first tab on purpose: after the stage change below, a kept tab can then be
    // told from a reset one.
    TapTab(RankingMode::AllYou);
    ASSERT_TRUE(Answered());
    // Index 0 is forest, the first stage given to the chooser.
    dropdown->SetValue(0);  // the player picks the forest
    Frame();
    EXPECT_EQ(chooser->Current(), forest);
    EXPECT_TRUE(TabShown(RankingMode::WeeklyTop));
    EXPECT_EQ(mode->Tab()->Index(), RankingMode::AllYou) << "a stage with weekly lists keeps the tab";
    ASSERT_TRUE(Answered());

    // Leaving for Menu ends this opening, so that the next Open counts as a new one.
    scene->Set(SceneEnum::Menu);
    Frame();
    Open(totals);
    ASSERT_TRUE(Answered());
    // A stage missing from the list cannot be represented in the dropdown, so the dropdown is
    // hidden and the title names the stage instead.
    EXPECT_FALSE(dropdown->GetNode()->ActiveSelf());
    EXPECT_EQ(titleText->GetText(), "Totals map");
    EXPECT_EQ(chooser->Current(), totals);
    // AllYou was selected before the screen closed, so this shows a reset and not a leftover.
    EXPECT_EQ(mode->Tab()->Index(), RankingMode::AllTop) << "each opening starts on the first tab";
}

TEST_F(RankingScreenTest, AServerDownOrAnsweringGarbageShowsTheErrorAndAllowsARetry) {
    httplib::Server garbage;
    // The pattern matches every path, so whichever list is requested gets a page that is no
    // ranking list.
    garbage.Get(".*", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>maintenance</html>", "text/html");
    });
    const int garbagePort = garbage.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { garbage.listen_after_bind(); });
    while (!garbage.is_running()) std::this_thread::yield();
    const std::string garbageURL = "http://127.0.0.1:" + std::to_string(garbagePort) + "/";

    // Two different failures must look the same to the player: an answer that arrives but has no
    // list header, and no answer at all.
    for (const std::string& url : {garbageURL, DownURL()}) {
        // Without this, a list cached earlier could answer in place of the address under test.
        game::WebRequest::ClearCache(std::nullopt);
        game::RankingVelmora::SetBaseURL(url);
        Open(forest);
        // EXPECT instead of ASSERT inside the loop: returning early would destroy the serving
        // thread before its join, and that ends the process.
        EXPECT_TRUE(Answered()) << url;
        EXPECT_EQ(status->states.back(), RankingView::kError) << url;
        EXPECT_TRUE(Names().empty()) << url;
        EXPECT_FALSE(mode->Block()) << "the player can retry";
        scene->Set(SceneEnum::Menu);
        Frame();
    }
    // The thread sits in the listen call until the server is stopped, so the join has to come
    // second.
    garbage.stop();
    serving.join();

    // The same screen now gets a working server, which shows that the earlier errors left nothing
    // blocked.
    game::RankingVelmora::SetBaseURL(server.BaseURL());
    Send(3, "Ann", 350000);
    Open(forest);
    ASSERT_TRUE(Answered());
    // Opening the forest starts on the weekly top tab, so this tap makes a second request and
    // proves that tabs work again after the failures.
    TapTab(RankingMode::AllTop);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(status->states.back(), RankingView::kNone);
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
}

}  // namespace
