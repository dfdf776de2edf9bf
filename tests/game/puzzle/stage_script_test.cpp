/*
 * Runs stages with differing settings on one fixture map and checks which pieces they offer, how
 * clear times turn into stars, ranking entries and unlocks, and how the stock splits into tabs.
 * The fixture loads the map scene and points the data directory at a temporary folder, so ranking
 * files start empty for each test. Tests mostly go through AddStage, which activates a stage only
 * after its map and settings are in place. Piece checks then need InitializeMap, while the record
 * checks call SetClearTime and read the result back through the stage or straight from its file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/ui/text.h"
#include "game/puzzle/map_piece_presenter.h"
#include "game/puzzle/stage_script.h"
#include "tests/support/scene_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::SceneTest;
using game::StageScript;

class StageScriptTest : public SceneTest {
  protected:
    StageScriptTest() {
        // The process id keeps test processes running at the same time out of each other's ranking
        // files; the folder is emptied first in case an earlier process with the same id left one
        // behind.
        dir = fs::temp_directory_path() / ("quorrel-stage-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Application::SetDataDirectory(dir);
        // The tab test puts its captions under child nodes named "en", so the language has to be
        // fixed for them to be found.
        game::LocalizeScript::SetLanguageCode("en");
        Load("map_scene.json");
        map = Get<game::MapPresenter>("Canvas/MapArea/View/Content/Map");
    }
    ~StageScriptTest() override {
        engine::Application::ResetForTests();
        fs::remove_all(dir);
    }
    // The name matters beyond the scene: a stage called "First" keeps its records in First.rnk, so
    // tests reading the file must use the same name.
    StageScript* AddStage(const std::string& name, const StageScript::Settings& s) {
        engine::Node* node = engine.GetScene().CreateRoot(name);
        // Inactive until configured, so that start-up on activation, completed by the Frame below,
        // sees the map and the final settings.
        node->SetActive(false);
        auto* stage = node->AddComponent<StageScript>();
        stage->SetMap(map);
        stage->Configure(s);
        node->SetActive(true);
        Frame();
        return stage;
    }
    static std::vector<int> Ids(const std::vector<game::MapPiecePresenter*>& pieces) {
        std::vector<int> ids;
        for (auto* p : pieces) ids.push_back(p->ID());
        return ids;
    }

    fs::path dir;
    game::MapPresenter* map = nullptr;
};

TEST_F(StageScriptTest, ValidPiecesAndStockOrder) {
    struct Case {
        const char* name;
        StageScript::Settings s;
        std::vector<int> valid, stock;
    };
    const std::vector<Case> cases{
        {"all", {}, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}},
        {"from 3 without 5", {.pieceFirst = 3, .pieceExclude = {5}}, {3, 4, 6}, {3, 4, 6}},
        {"up to 2, reversed", {.pieceLast = 2, .reverse = true}, {0, 1, 2}, {2, 1, 0}},
    };
    // The stages share one map, so each InitializeMap must also replace the enabled pieces left by
    // the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageScript* stage = AddStage(c.name, c.s);
        EXPECT_EQ(stage->GetValidPieceId(), c.valid);
        stage->InitializeMap();
        EXPECT_EQ(Ids(map->GetEnabledPieces()), c.valid);
        EXPECT_EQ(Ids(stage->GetMapPiecesForStock()), c.stock);
    }
    // The shuffled order is unpredictable, so only the sorted ids are compared: nothing lost,
    // nothing doubled.
    StageScript* shuffled = AddStage("shuffled", {.shuffle = true});
    shuffled->InitializeMap();
    std::vector<int> ids = Ids(shuffled->GetMapPiecesForStock());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "a permutation";
}

TEST_F(StageScriptTest, StarsByTimeAndOutOfOrderThresholdsAreSorted) {
    StageScript* stage = AddStage("Stars", {.star1 = 120, .star2 = 90, .star3 = 60});
    // A time must be strictly below a threshold to earn its star: 59.99 beats 60 and gives three,
    // while exactly 60 gives two. Zero, negative and NaN times count as no clear and give none.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (auto [time, stars] : std::vector<std::pair<float, int>>{
             {59.99f, 3}, {60, 2}, {119.99f, 1}, {120, 0}, {0, 0}, {-1, 0}, {nan, 0}})
        EXPECT_EQ(stage->TimeToStar(time), stars) << time;
    // The index counts from zero, so 0 is the one-star time; 3 is past the last threshold and
    // yields 0.
    EXPECT_EQ(stage->GetStarTime(0), 120);
    EXPECT_EQ(stage->GetStarTime(3), 0);

    engine::Log::Capture log;
    StageScript* bad = AddStage("Bad", {.star1 = 60, .star2 = 90, .star3 = 120});
    EXPECT_TRUE(log.Contains("star times out of order"));
    // Sorted, the thresholds act as 120, 90 and 60: 59 is below them all, and 100 is below 120
    // only.
    EXPECT_EQ(bad->TimeToStar(59), 3);
    EXPECT_EQ(bad->TimeToStar(100), 1);
}

TEST_F(StageScriptTest, ClearTimesEnterTheRankingFileAndUnlockTheNext) {
    StageScript* first = AddStage("First", {.star1 = 120, .star2 = 90, .star3 = 60});
    StageScript* second = AddStage("Second", {.unlockStage = first, .unlockStar = 2});
    EXPECT_EQ(first->BestScore(), 0);
    EXPECT_FLOAT_EQ(first->BestTime(), 3600);
    EXPECT_FALSE(second->IsUnlocked());
    // Optional, so a callback that never ran differs from one that reported false; no frame passes
    // before the check, so it must run inside the call.
    std::optional<bool> sent;
    first->SendWorldRanking([&](bool ok) { sent = ok; });
    EXPECT_EQ(sent, std::optional<bool>(false)) << "nothing to send fails at once";

    // 100.5 is under 120 but not under 90, so it earns one star, short of the two the second stage
    // asks for.
    first->SetClearTime(100.5f);
    EXPECT_EQ(first->LatestRank(), 0);
    EXPECT_EQ(first->LatestStar(), 1);
    EXPECT_FALSE(second->IsUnlocked());
    first->SetClearTime(75.25f);
    // Scores fall as times rise, in hundredths of a second from an hour: 75.25 s is stored as v1 =
    // 7525 and scores 360000 - 7525 = 352475 in v0.
    EXPECT_EQ(first->BestScore(), 360000 - 7525);
    EXPECT_EQ(first->Ranking().Get(0).v1, 7525);
    EXPECT_TRUE(second->IsUnlocked());

    first->SetClearTime(3600.5f);  // beyond the limit: score 0, which reads as no record
    EXPECT_EQ(first->Ranking().LatestInsertedData().v0, 0);
    EXPECT_FLOAT_EQ(first->LatestTime(), 3600);
    EXPECT_EQ(first->LatestStar(), 0);
    EXPECT_EQ(first->BestScore(), 360000 - 7525);

    // A new run reads the file back.
    game::RankingLocalScript reread;
    reread.Load(dir, "First.rnk", 10, true);
    // The slower first clear, 100.5 s, has moved down to second place behind 75.25 s.
    EXPECT_EQ(reread.Get(1).v1, 10050);
    EXPECT_EQ(reread.Get(0).v0, 360000 - 7525);
}

TEST_F(StageScriptTest, ACorruptRankingFilePlaysAndTheNextClearWritesAGoodOne) {
    const fs::path file = game::RankingLocalScript::FilePath(dir, "Broken.rnk", true);
    // The temporary stream closes at the end of this statement, so the garbage is on disk before
    // the stage starts.
    std::ofstream(file) << "garbage that is not a ranking";
    StageScript* stage = AddStage("Broken", {.star1 = 100});
    EXPECT_EQ(stage->BestScore(), 0);
    stage->SetClearTime(42);
    game::RankingLocalScript reread;
    reread.Load(dir, "Broken.rnk", 10, true);
    // One entry means the garbage contributed none; 42 s is stored as 4200 hundredths.
    ASSERT_EQ(reread.Count(), 1);
    EXPECT_EQ(reread.Get(0).v1, 4200);
}

TEST_F(StageScriptTest, StudyStagesKeepNoRecordsAndCyclesDoNotLockForever) {
    StageScript* study = AddStage("Study", {.study = true});
    study->SetClearTime(10);
    EXPECT_EQ(study->Ranking().Count(), 0);
    EXPECT_FALSE(fs::exists(game::RankingLocalScript::FilePath(dir, "Study.rnk", true)));

    StageScript* a = AddStage("A", {.star1 = 100, .unlockStar = 1});
    StageScript* b = AddStage("B", {.star1 = 100, .unlockStage = a, .unlockStar = 1});
    // Stage a has to be configured a second time because b did not exist when a was made. Each now
    // waits for a star on the other, yet both count as unlocked without any clear.
    a->Configure({.star1 = 100, .unlockStage = b, .unlockStar = 1});
    EXPECT_TRUE(a->HasUnlockCycle());
    EXPECT_TRUE(a->IsUnlocked());
    EXPECT_TRUE(b->IsUnlocked());
}

TEST_F(StageScriptTest, TabsFromLocalizedNodesNamedByTheirFirstPiece) {
    engine::Node* root = engine.GetScene().CreateRoot("Tabs");
    // "x" is no piece number and 9 lies outside the map's 0 to 6, so neither becomes a tab. The
    // others each run up to the piece before the next tab's first.
    for (const char* name : {"0", "x", "3", "9", "5"}) {
        engine::Node* tab = root->CreateChild(name);
        tab->AddComponent<game::LocalizeScript>();
        auto* text = tab->CreateChild("en")->AddComponent<engine::Text>();
        text->SetText(std::string("Tab ") + name);
        text->SetFontSize(30);
    }
    StageScript* stage = AddStage("Tabbed", {});
    stage->SetStockTabRoot(&root->GetTransform());
    auto tabs = stage->GetTabData();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[0].ButtonText, "Tab 0");
    EXPECT_EQ(tabs[0].FontSize, 30);
    EXPECT_EQ(std::make_pair(tabs[0].PieceIndexFirst, tabs[0].PieceIndexLast), std::make_pair(0, 2));
    EXPECT_EQ(std::make_pair(tabs[1].PieceIndexFirst, tabs[1].PieceIndexLast), std::make_pair(3, 4));
    EXPECT_EQ(std::make_pair(tabs[2].PieceIndexFirst, tabs[2].PieceIndexLast), std::make_pair(5, 6));

    // The ranges are positions in the stock, not piece ids. Reversed, the stock runs 6, 5, 4, 3,
    // 2, 1, 0, so "Tab 5" comes first with positions 0 to 1 and "Tab 0" last with 4 to 6.
    stage->Configure({.reverse = true});
    tabs = stage->GetTabData();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[0].ButtonText, "Tab 5");
    EXPECT_EQ(std::make_pair(tabs[0].PieceIndexFirst, tabs[0].PieceIndexLast), std::make_pair(0, 1));
    EXPECT_EQ(std::make_pair(tabs[2].PieceIndexFirst, tabs[2].PieceIndexLast), std::make_pair(4, 6));
}

}  // namespace

namespace {

// Built by hand because AddStage would set a map. The log capture starts before activation so that
// the start-up message is caught, and InitializeMap must still be callable, leaving both piece
// lists empty.
TEST_F(StageScriptTest, AStageWithoutAMapIsReportedAndSetsNothingUp) {
    engine::Log::Capture log;
    engine::Node* node = engine.GetScene().CreateRoot("Mapless");
    node->SetActive(false);
    auto* stage = node->AddComponent<StageScript>();
    node->SetActive(true);
    Frame();
    EXPECT_TRUE(log.Contains("Stage \"Mapless\": no map"));
    stage->InitializeMap();
    EXPECT_TRUE(stage->GetValidPieceId().empty());
    EXPECT_TRUE(stage->GetMapPiecesForStock().empty());
}

}  // namespace
