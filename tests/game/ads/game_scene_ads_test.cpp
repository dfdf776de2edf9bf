// The game's own scene runs its advertising: the banner follows the screens and the footer
// follows the banner, and an open remove-ad window takes the banners and the interstitial away.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/scene_loader.h"
#include "game/ads/ad_banner.h"
#include "game/ads/ad_interstitial.h"
#include "game/app/app.h"
#include "game/app/footer_presenter.h"
#include "game/app/menu_presenter.h"
#include "game/app/scene.h"
#include "game/binding/binding_date_time.h"
#include "game/localize/localize_script.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/puzzle/game_presenter.h"
#include "game/puzzle/stage_script.h"
#include "game/records/ranking_velmora.h"
#include "game/util/audio_extension.h"
#include "tests/support/ads_fixture.h"
#include "tween/library.h"

namespace {

using game::SceneEnum;

class GameSceneAdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Application::ResetForTests();
        engine::Application::SetAssetDirectory(std::string(QUORREL_SOURCE_DIR) + "/assets");
        game::EncryptPlayerPrefs::SetStore(&prefs_);
        // Nothing of the run may reach a ranking service.
        game::App::SetRankingURLOverride(std::string("http://127.0.0.1:9/"));
        engine::SceneLoader loader;
        loader.Load(engine_.GetScene(), "scene/main.json");
        Seconds(3.5);  // the title, with the banner loaded (its launch delay is 2 s)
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
    T* Get(const char* path) {
        engine::Node* node = engine_.GetScene().Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    void Go(SceneEnum screen, double seconds) {
        Get<game::Scene>("App")->Set(screen);
        Seconds(seconds);
    }
    static bool Drawn(game::AdBanner* banner) { return banner->View() && banner->View()->IsShown(); }

    engine::testing::FreshAdNetwork network_;
    engine::PreferenceStore prefs_;  // in memory
    engine::Engine engine_;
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
