// The stage menu of the game's own scene: what a row shows for a locked stage, for one without
// records and after a clear, and which way the menu slides in.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/node.h"
#include "engine/platform/application.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/menu_presenter.h"
#include "game/puzzle/stage_script.h"
#include "game/ui/button_base.h"
#include "game/ui/canvas_transition.h"
#include "tests/support/ads_fixture.h"
#include "tests/support/main_scene_run.h"
#include "tests/support/temp_dir.h"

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
        // The stages read and write their ranking files here, never in the user's data.
        engine::Application::SetDataDirectory(data_.Path());
        run_.Load();
        run_.Seconds(1);
        menu_ = run_.Get<game::MenuPresenter>("Canvas/Menu");
        transition_ = run_.Get<game::CanvasTransition>("Canvas/Menu");
        ASSERT_TRUE(menu_ && transition_);
    }
    void Go(SceneEnum screen) { run_.Go(screen, 1); }
    // A clear of `stage` as the game flow records it, then the result screen.
    void Clear(const char* stage, float seconds) {
        auto* s = run_.Get<game::StageScript>(std::string("Stages/") + stage);
        ASSERT_TRUE(s);
        menu_->SetSelectedStage(s);
        s->SetClearTime(seconds);
        Go(SceneEnum::Result);
    }
    Row Look(const std::string& stage) {
        const std::string path = "Canvas/Menu/List/Content/" + stage;
        engine::Node* row = run_.GetEngine().GetScene().Find(path);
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
            if (run_.Get<engine::UiImage>(path + star)->Color() == kEarned) ++r.stars;
        return r;
    }

    static constexpr engine::Color kEarned{1.0f, 200 / 255.0f, 61 / 255.0f, 1.0f};  // the gold star
    engine::testing::TempDir data_{"quorrel-menu"};
    engine::testing::FreshAdNetwork network_;
    engine::testing::MainSceneRun run_;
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
