/*
 * Checks when the ad manager shows its two banners, the main one and the one for the pause screen,
 * as the game changes screens, pauses and completes. The tests send these events through the scene
 * and a fake game, step the engine by a given time and compare both show states. Most checks come
 * in pairs, just before and just after a delay runs out.
 */
#include "game/ads/ad_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/ads_sdk.h"
#include "game/ads/ad_banner.h"
#include "game/ads/ad_unit_base.h"
#include "game/app/game_events.h"
#include "game/app/scene.h"
#include "rx/main_thread_scheduler.h"
#include "rx/subject.h"
#include "tests/support/ads_fixture.h"

namespace {

namespace ads = engine::ads;
using game::SceneEnum;

class FakeGame : public game::GameEvents {
    ENGINE_COMPONENT(FakeGame)
  public:
    rx::Observable<bool> OnChangedPause() const override { return pause.AsObservable(); }
    rx::Observable<rx::Unit> OnCompleted() const override { return completed.AsObservable(); }
    // The tests push events straight into these subjects; the manager sees them through the two
    // overrides above.
    rx::Subject<bool> pause;
    rx::Subject<rx::Unit> completed;
};

class AdManagerTest : public ::testing::Test {
  protected:
    AdManagerTest() {
        engine::Node* root = engine.GetScene().CreateRoot("Ads");
        // The root stays inactive until the ids and the manager's parts are set, so the components
        // do not start half wired.
        root->SetActive(false);
        scene = root->AddComponent<game::Scene>();
        scene->SetSceneInspector(SceneEnum::Title);
        game = root->AddComponent<FakeGame>();
        banner = root->AddComponent<game::AdBanner>();
        banner->SetID_Type(game::IdType::TestBanner);
        rect = root->AddComponent<game::AdBanner>();
        rect->SetID_Type(game::IdType::TestBanner);
        root->AddComponent<game::AdManager>()->SetParts(scene, game, banner, rect);
        root->SetActive(true);
        Seconds(0.5);  // loaded; the first screen came and its banner is up
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame count, so a product a hair below a whole number
        // loses no frame. Zero seconds steps no frame at all.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine.Step(1.0 / 60);
    }
    // "main/pause" show states, as 1 and 0.
    std::string Shown() {
        return std::to_string(banner->ShowState()) + "/" + std::to_string(rect->ShowState());
    }

    // Declared before the engine, so it is built first and destroyed after the engine and its
    // banners.
    engine::testing::FreshAdNetwork network;
    engine::Engine engine;
    game::Scene* scene = nullptr;
    FakeGame* game = nullptr;
    game::AdBanner* banner = nullptr;
    game::AdBanner* rect = nullptr;
};

TEST_F(AdManagerTest, BannersFollowScreensPauseAndCompletion) {
    struct Step {
        const char* what;
        std::function<void()> act;
        double wait;          // seconds after acting
        const char* shown;    // then
    };
    // The steps build on each other and must stay in this order. A step without an action only
    // lets more time pass: 0.3 + 0.3 seconds crosses the half second after a pause, 2.8 + 0.3 the
    // 3 seconds after completion, and 0.9 + 0.2 the second before the menu banner.
    const std::vector<Step> steps = {
        {"first screen, title: at once", nullptr, 0, "1/0"},
        {"into a game", [this] { scene->Set(SceneEnum::Game); }, 0.1, "0/0"},
        {"paused: not yet", [this] { game->pause.OnNext(true); }, 0.3, "0/0"},
        {"paused: after half a second", nullptr, 0.3, "0/1"},
        {"resumed", [this] { game->pause.OnNext(false); }, 0.05, "0/0"},
        {"completed, still on the game screen: not yet", [this] { game->completed.OnNext({}); }, 2.8, "0/0"},
        {"completed: after 3 seconds", nullptr, 0.3, "1/0"},
        {"a restart, then the menu from the game: not yet", [this] {
             scene->Set(SceneEnum::GameReset);
             scene->Set(SceneEnum::Game);
             scene->Set(SceneEnum::Menu);
         }, 0.9, "0/0"},
        {"back to the menu: after a second", nullptr, 0.2, "1/0"},
        {"an overlay: half a second", [this] { scene->Set(SceneEnum::Album); }, 0.6, "1/0"},
        {"from an overlay to the title: at once", [this] { scene->Set(SceneEnum::Title); }, 0, "1/0"},
        {"a restart hides both", [this] { scene->Set(SceneEnum::GameReset); }, 0.1, "0/0"},
    };
    for (const Step& s : steps) {
        // An empty std::function throws when called.
        if (s.act) s.act();
        Seconds(s.wait);
        EXPECT_EQ(Shown(), s.shown) << s.what;
    }
}

TEST_F(AdManagerTest, TitleToMenuShowsAtOnceAndAResumeSoonAfterAPauseCancelsThePauseBanner) {
    scene->Set(SceneEnum::Menu);
    // No frame has been stepped since the change, so the banner must not wait for one.
    EXPECT_EQ(Shown(), "1/0");
    scene->Set(SceneEnum::Game);
    game->pause.OnNext(true);
    Seconds(0.2);
    game->pause.OnNext(false);
    EXPECT_EQ(Shown(), "0/0");
    // The pause banner's pending show must not bring it up over the running game.
    Seconds(0.6);
    EXPECT_EQ(Shown(), "0/0");
    // A retry from the result soon after completing: the hide replaces both pending shows.
    game->completed.OnNext({});
    Seconds(0.5);
    scene->Set(SceneEnum::Result);
    scene->Set(SceneEnum::GameReset);
    EXPECT_EQ(Shown(), "0/0");
    // This goes to 3.5 seconds after completion, past its 3 second delay, so a show left pending
    // would be seen.
    Seconds(3);
    EXPECT_EQ(Shown(), "0/0");
}

}  // namespace
