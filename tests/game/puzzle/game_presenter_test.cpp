// The game flow on the fixture play screen (data/game_scene.json): a timed play of two regions
// from the count-down to the result, pause, hint, quit and retry, the interstitial after a clear,
// and a study stage selected by taps on the map. The wall clock is fixed and moved by hand, so
// times are exact; pieces are placed by real drags.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/clock.h"
#include "engine/platform/application.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/text.h"
#include "game/ads/ad_interstitial.h"
#include "game/app/menu_presenter.h"
#include "game/app/scene.h"
#include "game/binding/binding_int.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/puzzle/game_presenter.h"
#include "game/puzzle/map_piece_presenter.h"
#include "game/puzzle/stock_piece_presenter.h"
#include "tests/support/ads_fixture.h"
#include "tests/support/scene_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector2;
using game::GameState;
using game::SceneEnum;

class GameFlowTest : public engine::testing::SceneTest {
  protected:
    // The member initialisers have run before this body, so the preference store is already
    // redirected when the scene loads. The data directory, the fixed clock and the language are
    // global settings and are also put in place before Load.
    GameFlowTest() {
        // The process id keeps test processes running side by side apart, and remove_all clears
        // what an earlier run with the same id left behind.
        dir = fs::temp_directory_path() / ("quorrel-flow-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Application::SetDataDirectory(dir);
        engine::Clock::SetFixed(engine::DateTime(2026, 12, 24, 12, 0, 0, engine::DateTimeKind::Utc));
        game::LocalizeScript::SetLanguageCode("en");
        Load("game_scene.json");
        scene = Get<game::Scene>("App");
        menu = Get<game::MenuPresenter>("App/Menu");
        flow = Get<game::GamePresenter>("GameCanvas/Game");
        stock = flow->Stock();
        // The order must match the enum kPieces, kPlays, kCoins, kSeconds, because Total uses
        // those values as indexes into this list.
        for (const char* name : {"Piece", "Play", "Coin", "Time"})
            totals.push_back(Get<game::BindingInt>(std::string("App/") + name));
        scene->Set(SceneEnum::Menu);
        flow->Initialize();
        Frame();
    }
    // The clock and the application settings outlive the fixture, so they are reset here or the
    // next test would start with this one's time and directory.
    ~GameFlowTest() override {
        engine::Clock::ResetForTests();
        engine::Application::ResetForTests();
        fs::remove_all(dir);
    }

    // Selects the stage first and only then switches to the game screen. The stage decides where
    // the play begins: "Stage" opens in Ready with a count-down, "Study" goes straight to Study.
    void Play(const char* stageNode) {
        menu->SetSelectedStage(Get<game::StageScript>(stageNode));
        scene->Set(SceneEnum::Game);
        Frame(2);
    }
    // Through the count-down into timed play.
    void PlayTimed() {
        Play("Stage");
        Wait(4.6);
        // A fatal assertion in a helper leaves only the helper; the calling test carries on after
        // it.
        ASSERT_EQ(flow->State(), GameState::Game);
    }
    // Moves the clock the play timer reads. The frames run by Wait do not move it, which is why
    // elapsed times can be compared almost exactly even after several waits.
    void Advance(double seconds) { engine::Clock::Advance(engine::TimeSpan::FromSeconds(seconds)); }
    bool Shown(const char* button) { return Find(std::string("GameCanvas/Game/") + button)->ActiveSelf(); }
    game::ButtonBase* Button(const char* name) { return Get<game::ButtonBase>(std::string("GameCanvas/Game/") + name); }
    void Tap(engine::Node* node) {
        in.Tap(0, node->GetTransform().Position().XY());
        Frame(3);
    }
    void Tap(const char* button) { Tap(Find(std::string("GameCanvas/Game/") + button)); }

    // Skips empty references and pieces without a region. An unknown id fails the test and gives
    // null, which Region and Place do not check, so they need an id that has a stock piece.
    game::StockPiecePresenter* StockOf(int id) {
        for (const auto& p : stock->Pieces())
            if (p && p->GetMapPiece() && p->GetMapPiece()->ID() == id) return p.Get();
        ADD_FAILURE() << "no stock piece for " << id;
        return nullptr;
    }
    game::MapPiecePresenter* Region(int id) { return StockOf(id)->GetMapPiece(); }
    // Lifts a stock piece and lets it go at `to` (its region's centre when absent).
    void Place(int id, std::optional<Vector2> to = std::nullopt) {
        game::StockPiecePresenter* piece = StockOf(id);
        const Vector2 from = piece->GetTransform()->Position().XY();
        // The target is worked out before the touch begins, while the piece is still at rest in
        // the stock.
        const Vector2 target = to.value_or(piece->GetMapPiece()->GetImagesWorldPosition(false).XY());
        in.TouchDown(0, from);
        Frame();
        // The first move goes straight up, because upward travel lifts a piece while too much
        // sideways travel cancels the drag.
        const Vector2 lifted{from.x, from.y + 100};
        in.TouchMove(0, lifted);
        Frame();
        for (int i = 1; i <= 8; ++i) {
            // Eight equal steps along the line: i = 4 is halfway, and i = 8 gives a factor of
            // exactly 1, so the finger ends on the target itself.
            in.TouchMove(0, lifted + (target - lifted) * (static_cast<float>(i) / 8.0f));
            Frame();
        }
        in.TouchUp(0);
        Frame();
        // Gives the piece time to finish its glide, into place or back to the stock, before the
        // caller looks at counters and states.
        Wait(0.5);
    }
    int Total(int i) const { return totals[static_cast<std::size_t>(i)]->Value(); }
    std::string HeaderText(const char* part) {
        return Get<engine::Text>(std::string("GameCanvas/Game/Header/") + part)->GetText();
    }

    fs::path dir;
    // Must stay declared before scopedStore: members are built in this order and destroyed in
    // reverse, so the store outlives the scope that refers to it.
    engine::PreferenceStore store{fs::temp_directory_path() / ("quorrel-flow-prefs-" + std::to_string(::getpid()))};
    game::EncryptPlayerPrefs::ScopedStore scopedStore{store};
    game::Scene* scene = nullptr;
    game::MenuPresenter* menu = nullptr;
    game::GamePresenter* flow = nullptr;
    game::StockPresenter* stock = nullptr;
    std::vector<game::BindingInt*> totals;  // pieces, plays, coins, seconds
};

enum { kPieces, kPlays, kCoins, kSeconds };

TEST_F(GameFlowTest, ATimedPlayRunsFromTheCountDownThroughPauseAndHintToTheResult) {
    // With the file gone at the start, the exists check after the clear can pass only if this play
    // wrote it.
    fs::remove(store.Path());
    Play("Stage");
    EXPECT_EQ(flow->State(), GameState::Ready);
    EXPECT_EQ(HeaderText("Counter"), "0/2");
    EXPECT_FALSE(Shown("Pause"));
    EXPECT_FALSE(Shown("Navi"));
    Wait(4.6);
    ASSERT_EQ(flow->State(), GameState::Game);
    for (const char* b : {"Pause", "Navi", "NameMain", "NameSub"}) EXPECT_TRUE(Shown(b)) << b;
    for (const char* b : {"Exit", "PieceChild"}) EXPECT_FALSE(Shown(b)) << b;

    Advance(10);
    Place(0);
    EXPECT_EQ(flow->Counter(), 1);
    EXPECT_EQ(Total(kPieces), 1);
    EXPECT_EQ(HeaderText("Counter"), "1/2");

    // A minute in the pause overlay does not count.
    Tap("Pause");
    ASSERT_EQ(flow->State(), GameState::Pause);
    Advance(60);
    Wait(0.5);
    Tap(Find("GameCanvas/Game/PauseOverlay/Resume"));
    ASSERT_EQ(flow->State(), GameState::Game);
    // 10 s were played before the pause and the clock moved 60 s during it; a timer that kept
    // running would show 70.
    EXPECT_NEAR(flow->GetTimer().Elapsed(), 10.0, 1e-6);

    // The hint: lifting adds 30 s and marks the target; a drop far off still places the piece,
    // which counts in the play but not among the pieces placed unaided.
    Tap("Navi");
    ASSERT_TRUE(flow->NaviState());
    EXPECT_TRUE(Find("GameCanvas/Game/NaviOverlay/Message")->ActiveSelf());
    Advance(5);
    // The drop point is far from the region, so only the hint can make this drop count as correct.
    Place(1, Vector2{100, 1500});
    EXPECT_FALSE(flow->NaviState()) << "the hinted drop switches the hint off";
    EXPECT_EQ(Total(kPieces), 1);
    EXPECT_EQ(flow->Counter(), 2);

    ASSERT_EQ(flow->State(), GameState::Complete);
    // 10 s before the pause and 5 s after the hint make the 15 s played; the hint's 30 s bring the
    // stage's time to 45.
    EXPECT_NEAR(Get<game::StageScript>("Stage")->LatestTime(), 45.0, 1e-3) << "15 s played + 30 s penalty";
    EXPECT_EQ(Total(kSeconds), 15) << "play time leaves the penalty out";
    EXPECT_EQ(Total(kPlays), 1);
    EXPECT_TRUE(fs::exists(store.Path())) << "the clear is flushed";
    EXPECT_FALSE(Shown("Pause"));
    EXPECT_TRUE(Shown("NameMain"));

    // The finish overlay shows its Continue button only after a delay, so the tap has to wait for
    // it.
    Wait(2.2);
    Tap(Find("GameCanvas/Game/FinishOverlay/QuitLayer/Continue"));
    EXPECT_EQ(scene->Current(), SceneEnum::Result);
}

TEST_F(GameFlowTest, QuitAndRetryFromThePauseAddThePlayTimeAndLeaveOrRestart) {
    struct Case {
        const char* button;
        SceneEnum screen;
        GameState state;
    };
    for (const Case& c : {Case{"Quit", SceneEnum::Menu, GameState::Pause},
                          Case{"Retry", SceneEnum::Game, GameState::Ready}}) {
        SCOPED_TRACE(c.button);
        // Starting from 100 shows that the play time is added to the total and does not replace
        // it.
        totals[kSeconds]->SetValue(100);
        PlayTimed();
        // A fraction above one half tells cutting off from rounding: 100 + 12.7 must give 112,
        // where rounding would give 113.
        Advance(12.7);
        Place(0);
        Tap("Pause");
        Wait(0.5);
        Tap(Find(std::string("GameCanvas/Game/PauseOverlay/") + c.button));
        EXPECT_EQ(scene->Current(), c.screen);
        EXPECT_EQ(Total(kSeconds), 112) << "whole seconds played";
        // A play that was quit or restarted adds its seconds but is not counted as a play.
        EXPECT_EQ(Total(kPlays), 0);
        if (c.screen == SceneEnum::Game) {
            // Restarted at once: a fresh count-down, nothing placed, the stopwatch back at zero.
            EXPECT_EQ(flow->State(), c.state);
            EXPECT_EQ(flow->Counter(), 0);
            // An exact comparison is possible because the fixed clock has not moved since the
            // restart.
            EXPECT_EQ(flow->GetTimer().ElapsedAddedOffset(), 0.0);
            EXPECT_EQ(HeaderText("Counter"), "0/2");
        } else {
            Wait(0.5);
            EXPECT_FALSE(Find("GameCanvas/Game")->ActiveSelf());
        }
        // The retry case is still on the game screen, so the next play would not begin with a
        // switch from the menu without this.
        scene->Set(SceneEnum::Menu);
        Wait(0.5);
    }
}

TEST_F(GameFlowTest, AnInterstitialFollowsAClearOnlyFromFifteenCoinsOn) {
    engine::testing::FreshAdNetwork network(0.1);
    Find("Ads")->SetActive(true);
    auto* ad = Get<game::AdInterstitial>("Ads");
    // The two values sit on either side of the limit: 14 must go straight to the result, 15 must
    // show the ad first.
    for (int coins : {14, 15}) {
        SCOPED_TRACE(coins);
        totals[kCoins]->SetValue(coins);
        PlayTimed();
        // Checked for both values, so that a missing ad at 14 coins is due to the coins and not to
        // an ad that had not loaded.
        ASSERT_TRUE(ad->IsLoaded());
        Place(0);
        Place(1);
        ASSERT_EQ(flow->State(), GameState::Complete);
        Wait(2.2);
        Tap(Find("GameCanvas/Game/FinishOverlay/QuitLayer/Continue"));
        if (coins < 15) {
            EXPECT_EQ(scene->Current(), SceneEnum::Result);
            EXPECT_FALSE(ad->Ad()->IsShowing());
        } else {
            EXPECT_NE(scene->Current(), SceneEnum::Result) << "the result waits for the ad";
            ASSERT_TRUE(ad->Ad() && ad->Ad()->IsShowing());
            ad->Ad()->Close();
            // The scene changes only after the ad has closed, and a few frames are allowed for
            // that to come through.
            Frame(3);
            EXPECT_EQ(scene->Current(), SceneEnum::Result);
        }
        scene->Set(SceneEnum::Menu);
        Wait(0.5);
    }
}

TEST_F(GameFlowTest, StudyTapsSelectRegionsAndTheirArticlesAndATapAtSeaUnselects) {
    Play("Study");
    ASSERT_EQ(flow->State(), GameState::Study);
    for (const char* b : {"Exit", "NameMain", "NameSub"}) EXPECT_TRUE(Shown(b)) << b;
    for (const char* b : {"Pause", "Navi"}) EXPECT_FALSE(Shown(b)) << b;
    EXPECT_FALSE(Find("GameCanvas/Game/Header/Counter")->ActiveSelf());
    Wait(0.5);

    auto* article = Get<game::WikipediaButton>("GameCanvas/Game/Wikipedia");
    std::vector<game::MapPiecePresenter*> selected;
    flow->Stock()->OnSelectedPiece().Subscribe([&](game::StockPiecePresenter* p) {
        // Unselecting arrives as a null piece and is recorded as null, so a tap at sea still adds
        // an entry to the list.
        selected.push_back(p ? p->GetMapPiece() : nullptr);
    });
    struct Case {
        int region;  // -1: open sea, far from every region
        bool article;
    };
    // The order matters: the second tap replaces a selection, and the tap at sea needs one to
    // clear.
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{-1, false}}) {
        SCOPED_TRACE(c.region);
        const Vector2 at = c.region >= 0 ? Region(c.region)->GetImagesWorldPosition(false).XY() : Vector2{1060, 1500};
        in.Tap(0, at);
        Wait(0.6);  // past the double-tap window and the button's swap
        ASSERT_FALSE(selected.empty());
        EXPECT_EQ(selected.back(), c.region >= 0 ? Region(c.region) : nullptr);
        game::StockPiecePresenter* raised = stock->SelectedPiece();
        // The stock's own selection must agree with the last event it sent, including null for
        // none.
        EXPECT_EQ(raised ? raised->GetMapPiece() : nullptr, selected.back());
        EXPECT_EQ(article->Shown(), c.article);
    }
    Tap("Exit");
    EXPECT_EQ(scene->Current(), SceneEnum::Menu);
}

TEST(WikipediaButtonArticle, TheLanguagesTitleElseEnglishElseNone) {
    struct Case {
        const char* articles;
        const char* lang;
        const char* expected;
    };
    // Entries are language:title pairs separated by bars, and the result keeps its language
    // prefix. Only English serves as a fallback: French finds nothing in a list with Japanese
    // alone. An empty title counts as none, so "en:|ja:X" gives nothing for English.
    for (const Case& c : {Case{"en:Hokkaido|ja:北海道", "ja", "ja:北海道"}, Case{"en:Washington,_D.C.", "ja", "en:Washington,_D.C."},
                          Case{"ja:東京都", "fr", ""}, Case{"", "en", ""}, Case{"en:|ja:X", "en", ""}}) {
        EXPECT_EQ(game::WikipediaButton::ArticleFor(c.articles, c.lang), c.expected) << c.articles << " " << c.lang;
    }
}

}  // namespace
