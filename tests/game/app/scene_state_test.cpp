/*
 * Checks the screen state that other parts observe: the current screen, the one before it and the
 * two streams that report changes. Each test gets a fresh engine with one Scene component, and
 * most drive it through Set without running a frame. Frames matter only for the configured first
 * screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/app/scene.h"
#include "rx/composite_disposable.h"

using game::Scene;
using game::SceneEnum;

namespace {

class SceneStateTest : public ::testing::Test {
  protected:
    engine::Engine engine_;
    // Needs engine_ to be built first, so the member order matters; disposer_ comes last and is
    // therefore destroyed before the engine.
    Scene* screens_ = engine_.GetScene().CreateRoot("Scene")->AddComponent<Scene>();
    rx::CompositeDisposable disposer_;
};

TEST_F(SceneStateTest, StartsAtLaunchAndMovesToTheConfiguredScreenOnItsFirstFrame) {
    EXPECT_EQ(screens_->Current(), SceneEnum::Launch);
    EXPECT_EQ(screens_->Previous(), SceneEnum::Launch);
    screens_->SetSceneInspector(SceneEnum::Menu);
    engine_.Step(0.016);
    EXPECT_EQ(screens_->Current(), SceneEnum::Menu);
    EXPECT_EQ(screens_->Previous(), SceneEnum::Launch);
    // A second frame must not move the screen again.
    engine_.Step(0.016);
    EXPECT_EQ(screens_->Current(), SceneEnum::Menu);
}

TEST_F(SceneStateTest, SetUpdatesPreviousBeforeObserversHearTheChange) {
    std::vector<std::string> heard;
    disposer_.Add(screens_->OnChange().Subscribe([&](const SceneEnum& s) {
        // Written as "new<old" while the observer runs, so a Previous updated too late would show
        // here.
        heard.push_back(std::string(game::ToString(s)) + "<" +
                        std::string(game::ToString(screens_->Previous())));
    }));
    EXPECT_TRUE(heard.empty());  // no replay at subscription

    screens_->Set(SceneEnum::Title);
    screens_->Set(SceneEnum::Menu);
    screens_->Set(SceneEnum::Menu);  // the current screen: nothing, Previous kept
    EXPECT_EQ(screens_->Previous(), SceneEnum::Title);
    screens_->SetCurrent(SceneEnum::Album);
    // Previous is read before Set runs: it is Menu after the move to Album, which gives
    // "Menu<Album".
    screens_->Set(screens_->Previous());
    EXPECT_EQ(heard,
              (std::vector<std::string>{"Title<Launch", "Menu<Title", "Album<Menu", "Menu<Album"}));
}

TEST_F(SceneStateTest, CurrentAsObservableReplaysTheCurrentScreen) {
    screens_->Set(SceneEnum::Game);
    std::vector<SceneEnum> seen;
    disposer_.Add(
        screens_->CurrentAsObservable().Subscribe([&](const SceneEnum& s) { seen.push_back(s); }));
    // Game was already replayed at subscription, so setting it again adds nothing to the list.
    screens_->Set(SceneEnum::Game);
    screens_->Set(SceneEnum::Result);
    EXPECT_EQ(seen, (std::vector<SceneEnum>{SceneEnum::Game, SceneEnum::Result}));
}

TEST_F(SceneStateTest, OverlaysAreAlbumRankingReportAndSetting) {
    // Values 5 to 8 are the overlays; 0 to 4 and 9 check both sides of that range.
    for (int v = 0; v <= 9; ++v) {
        const auto s = static_cast<SceneEnum>(v);
        EXPECT_EQ(Scene::IsOverlay(s), v >= 5 && v <= 8) << v;
    }
    screens_->Set(SceneEnum::Menu);
    screens_->Set(SceneEnum::Setting);
    EXPECT_TRUE(screens_->CurrentIsOverlay());
    EXPECT_FALSE(screens_->PreviousIsOverlay());
    // Setting to Report goes from overlay to overlay, so the previous screen now counts as one.
    screens_->Set(SceneEnum::Report);
    EXPECT_TRUE(screens_->PreviousIsOverlay());
}

}  // namespace
