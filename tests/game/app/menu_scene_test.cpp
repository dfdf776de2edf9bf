// The stage menu of the game's own scene: what a row shows for a locked stage, for one without
// records and after a clear, and which way the menu slides in.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/app.h"
#include "game/app/menu_presenter.h"
#include "game/app/scene.h"
#include "game/localize/localize_script.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/puzzle/stage_script.h"
#include "game/records/ranking_velmora.h"
#include "game/ui/canvas_transition.h"
#include "game/util/audio_extension.h"
#include "tests/support/ads_fixture.h"
#include "tests/support/temp_dir.h"
#include "tween/library.h"

namespace {

using game::SceneEnum;

// What a player sees on one menu row.
struct Row {
    bool locked = false;   // greyed and takes no taps
    bool padlock = false;  // the lock mark is drawn
    std::string best;      // the best-time text; empty when it is not drawn
    int stars = 0;         // stars in the earned colour
    bool operator==(const Row&) const = default;
    friend void PrintTo(const Row& r, std::ostream* os) {
        *os << "{locked " << r.locked << ", padlock " << r.padlock << ", best \"" << r.best << "\", stars "
            << r.stars << "}";
    }
};

class MenuSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Application::ResetForTests();
        engine::Application::SetAssetDirectory(std::string(QUORREL_SOURCE_DIR) + "/assets");
        // The stages read and write their ranking files here, never in the user's data.
        engine::Application::SetDataDirectory(data_.Path());
        game::EncryptPlayerPrefs::SetStore(&prefs_);
        game::App::SetRankingURLOverride(std::string("http://127.0.0.1:9/"));
        engine::SceneLoader loader;
        loader.Load(engine_.GetScene(), "scene/main.json");
        Seconds(1);
        menu_ = Get<game::MenuPresenter>("Canvas/Menu");
        transition_ = Get<game::CanvasTransition>("Canvas/Menu");
        ASSERT_TRUE(menu_ && transition_);
    }
    void TearDown() override {
        engine_.SetScene(std::make_unique<engine::Scene>("Empty"));
        game::EncryptPlayerPrefs::SetStore(nullptr);
        game::App::SetRankingURLOverride(std::nullopt);
        game::RankingVelmora::ResetForTests();
        tween::Reset();
        game::LocalizeScript::ResetForTests();
        game::AudioExtension::SetDefaultSource(nullptr);
        engine::Application::ResetForTests();
    }
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine_.Step(1.0 / 60);
    }
    template <class T>
    T* Get(const std::string& path) {
        engine::Node* node = engine_.GetScene().Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    void Go(SceneEnum screen) {
        Get<game::Scene>("App")->Set(screen);
        Seconds(1);
    }
    // A clear of `stage` as the game flow records it, then the result screen.
    void Clear(const char* stage, float seconds) {
        auto* s = Get<game::StageScript>(std::string("Stages/") + stage);
        ASSERT_TRUE(s);
        menu_->SetSelectedStage(s);
        s->SetClearTime(seconds);
        Go(SceneEnum::Result);
    }
    Row Look(const std::string& stage) {
        const std::string path = "Canvas/Menu/List/Content/" + stage;
        engine::Node* row = engine_.GetScene().Find(path);
        if (!row || !row->Find("Lock") || !row->Find("Best")) {
            ADD_FAILURE() << path << " is not a whole menu row";
            return {};
        }
        Row r;
        r.locked = row->GetComponent<game::ButtonBase>()->Disable();
        r.padlock = row->Find("Lock")->ActiveInHierarchy();
        if (engine::Node* best = row->Find("Best"); best->ActiveInHierarchy())
            r.best = best->GetComponent<engine::Text>()->GetText();
        for (const char* star : {"/Star1", "/Star2", "/Star3"})
            if (Get<engine::UiImage>(path + star)->Color() == kEarned) ++r.stars;
        return r;
    }

    static constexpr engine::Color kEarned{1.0f, 200 / 255.0f, 61 / 255.0f, 1.0f};  // the gold star
    engine::testing::TempDir data_{"quorrel-menu"};
    engine::testing::FreshAdNetwork network_;
    engine::PreferenceStore prefs_;  // in memory
    engine::Engine engine_;
    game::MenuPresenter* menu_ = nullptr;
    game::CanvasTransition* transition_ = nullptr;
};

TEST_F(MenuSceneTest, ALockedStageShowsAPadlockUntilTheStageBeforeEarnsAStar) {
    Go(SceneEnum::Menu);
    const Row fresh{false, false, "-", 0};
    const Row locked{true, true, "", 0};
    EXPECT_EQ(Look("HokkaidoTohoku"), fresh);
    EXPECT_EQ(Look("Kanto"), locked);
    EXPECT_EQ(Look("KyushuOkinawa"), locked);
    EXPECT_EQ(Look("Japan"), fresh);
    EXPECT_EQ(Look("WorldAsia"), fresh);
    EXPECT_EQ(Look("US"), fresh);

    // A clear slower than every star time is a record but earns nothing: Kanto stays locked.
    Clear("HokkaidoTohoku", 100.0f);
    Go(SceneEnum::Menu);
    EXPECT_EQ(Look("HokkaidoTohoku"), (Row{false, false, "01'40\"00", 0}));
    EXPECT_EQ(Look("Kanto"), locked);

    // Seven pieces: 30 seconds is under the two-star time (49 s), not under the three-star one (28 s).
    Clear("HokkaidoTohoku", 30.0f);
    Go(SceneEnum::Menu);
    EXPECT_EQ(Look("HokkaidoTohoku"), (Row{false, false, "00'30\"00", 2}));
    EXPECT_EQ(Look("Kanto"), fresh);
    EXPECT_EQ(Look("Chubu"), locked);
}

TEST_F(MenuSceneTest, TheMenuEntersFromTheRightAfterTheTitleAndFromTheLeftAfterTheResult) {
    Go(SceneEnum::Menu);  // the first screen is the title
    const float width = transition_->PositionRight();
    ASSERT_GT(width, 0);
    EXPECT_FLOAT_EQ(transition_->HidePosition.x, width);
    Clear("Japan", 200.0f);
    Go(SceneEnum::Menu);
    EXPECT_FLOAT_EQ(transition_->HidePosition.x, -width);
    EXPECT_EQ(transition_->HidePosition.y, transition_->ShowPosition.y);
    // Opening an overlay hides the menu where it is.
    Go(SceneEnum::Setting);
    EXPECT_FLOAT_EQ(transition_->HidePosition.x, transition_->ShowPosition.x);
}

}  // namespace
