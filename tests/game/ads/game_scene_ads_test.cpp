// The game's own scene runs its advertising: the banner follows the screens and the footer
// follows the banner, and an open remove-ad window takes the banners and the interstitial away.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/clock.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "game/ads/ad_banner.h"
#include "game/ads/ad_interstitial.h"
#include "game/app/footer_presenter.h"
#include "game/app/menu_presenter.h"
#include "game/app/scene.h"
#include "game/binding/binding_date_time.h"
#include "game/puzzle/game_presenter.h"
#include "game/puzzle/stage_script.h"
#include "tests/support/ads_fixture.h"
#include "tests/support/main_scene_run.h"

namespace {

using game::SceneEnum;

class GameSceneAdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        run_.Load();
        Seconds(3.5);  // the title, with the banner loaded (its launch delay is 2 s)
    }
    void Seconds(double s) { run_.Seconds(s); }
    template <class T>
    T* Get(const char* path) {
        return run_.Get<T>(path);
    }
    void Go(SceneEnum screen, double seconds) { run_.Go(screen, seconds); }
    static bool Drawn(game::AdBanner* banner) { return banner->View() && banner->View()->IsShown(); }

    engine::testing::FreshAdNetwork network_;
    engine::testing::MainSceneRun run_;
};

TEST_F(GameSceneAdsTest, BannerShowsOnTheMenuAndGoesAwayInPlayWithTheFooterLeavingItsRoom) {
    auto* banner = Get<game::AdBanner>("Ads/Banner");
    auto* pause = Get<game::AdBanner>("Ads/PauseBanner");
    auto* footer = Get<game::FooterPresenter>("Canvas/SafeArea/Footer");
    ASSERT_TRUE(banner && pause && footer);
    ASSERT_TRUE(banner->IsLoaded());
    EXPECT_TRUE(Drawn(banner));  // on the title

    Go(SceneEnum::Menu, 1);
    EXPECT_TRUE(Drawn(banner));
    EXPECT_FALSE(pause->ShowState());
    // The banner's height is in canvas units: the adaptive banner is 50/320 of the width.
    const float bannerHeight = banner->ViewSize().Value().y;
    EXPECT_NEAR(bannerHeight, 1080.0f * 50 / 320, 2.0f);
    EXPECT_FLOAT_EQ(footer->Height(), 220 + bannerHeight);

    Get<game::MenuPresenter>("Canvas/Menu")->SetSelectedStage(Get<game::StageScript>("Stages/HokkaidoTohoku"));
    Go(SceneEnum::Game, 1);
    EXPECT_FALSE(banner->ShowState());
    EXPECT_FALSE(Drawn(banner));
    EXPECT_FLOAT_EQ(footer->Height(), 0);

    // The pause banner comes half a second into a pause and goes with the resume.
    auto* game = Get<game::GamePresenter>("Canvas/Game");
    ASSERT_TRUE(game);
    const game::GameState playing = game->State();
    game->SetState(game::GameState::Pause);
    Seconds(0.6);
    EXPECT_TRUE(Drawn(pause));
    EXPECT_FALSE(Drawn(banner));
    game->SetState(playing);
    Seconds(0.1);
    EXPECT_FALSE(Drawn(pause));

    // Back from play the banner returns after a second.
    Go(SceneEnum::Menu, 0.5);
    EXPECT_FALSE(Drawn(banner));
    Seconds(0.6);
    EXPECT_TRUE(Drawn(banner));
}

TEST_F(GameSceneAdsTest, AnOpenRemoveAdWindowTakesAwayBannersAndInterstitialUntilTheNextStart) {
    auto* banner = Get<game::AdBanner>("Ads/Banner");
    auto* pause = Get<game::AdBanner>("Ads/PauseBanner");
    auto* interstitial = Get<game::AdInterstitial>("Ads/Interstitial");
    auto* footer = Get<game::FooterPresenter>("Canvas/SafeArea/Footer");
    auto* end = Get<game::BindingDateTime>("Ads/RewardRemoveAd/End");
    ASSERT_TRUE(banner && pause && interstitial && footer && end);
    Go(SceneEnum::Menu, 1);
    ASSERT_TRUE(interstitial->IsLoaded());
    ASSERT_GT(footer->Height(), 220);

    // What a watched reward stores: the end of the window, half an hour from now.
    end->SetValue(engine::Clock::UtcNow().AddMinutes(30));
    Seconds(0.6);  // the footer's move
    for (game::AdUnitBase* unit : {static_cast<game::AdUnitBase*>(banner), static_cast<game::AdUnitBase*>(pause),
                                   static_cast<game::AdUnitBase*>(interstitial)})
        EXPECT_FALSE(unit->Enabled());
    EXPECT_FALSE(banner->View());
    EXPECT_FALSE(interstitial->IsLoaded());  // so the game flow skips it after a play
    EXPECT_FLOAT_EQ(footer->Height(), 220);

    // The screens keep asking for the banner; none comes while the window is open.
    Go(SceneEnum::Game, 1);
    Go(SceneEnum::Menu, 2);
    EXPECT_FALSE(banner->View());
    EXPECT_FLOAT_EQ(footer->Height(), 220);
}

}  // namespace
