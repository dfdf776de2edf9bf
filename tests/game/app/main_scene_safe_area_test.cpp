// The game's own scene on a phone with a notch and a gesture bar, and on one without: the
// controls keep to the safe area, the bars, dims and backgrounds reach the screen's edges, and an
// open dialog covers the header and footer.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/ui/ad_scene_surface.h"
#include "game/app/footer_presenter.h"
#include "game/app/menu_presenter.h"
#include "game/app/scene.h"
#include "game/puzzle/stage_script.h"
#include "game/puzzle/stock_presenter.h"
#include "game/ui/dialog_presenter.h"
#include "tests/support/ads_fixture.h"
#include "tests/support/main_scene_run.h"

namespace {

using game::SceneEnum;

// 1080 pixels wide: one canvas unit is one pixel, so the insets below are canvas units too.
constexpr int kWidth = 1080;
constexpr int kHeight = 2340;

struct Insets {
    const char* name;
    float top, bottom;
};

// Edges of a rectangle on the screen, in pixels, y up.
struct Box {
    float bottom, top, left, right;
};

class MainSceneSafeAreaTest : public ::testing::TestWithParam<Insets> {
  protected:
    void SetUp() override {
        engine::Screen::SetSize(kWidth, kHeight);
        const Insets in = GetParam();
        engine::Screen::SetSafeArea(engine::Rect(0, in.bottom, kWidth, kHeight - in.top - in.bottom));
        engine::ads::AdsSdk::SetSurface(surface_);  // the banners drawn where a player sees them
        run_.Load();
        Seconds(3.5);  // the title, with the banner loaded
    }
    void TearDown() override {
        run_.Unload();
        engine::Screen::ResetForTests();
    }
    void Seconds(double s) { run_.Seconds(s); }
    template <class T>
    T* Get(const std::string& path) {
        return run_.Get<T>(path);
    }
    void Go(SceneEnum screen, double seconds) { run_.Go(screen, seconds); }
    engine::Scene& Scene() { return run_.GetEngine().GetScene(); }
    Box At(const std::string& path) {
        engine::Node* node = Scene().Find(path);
        EXPECT_TRUE(node) << path;
        return node ? BoxOf(node) : Box{};
    }
    static Box BoxOf(engine::Node* node) {
        const auto c = node->GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {c[0].y, c[1].y, c[0].x, c[2].x};
    }
    void TapAt(const std::string& path) {
        const Box b = At(path);
        const engine::Vector2 at{(b.left + b.right) / 2, (b.bottom + b.top) / 2};
        engine::InputInjector in;
        in.TouchDown(0, at).NextFrame().TouchUp(0, at);
        Seconds(0.1);
    }
    // Top of the safe area, bottom of the safe area.
    float SafeTop() const { return kHeight - GetParam().top; }
    float SafeBottom() const { return GetParam().bottom; }

    engine::testing::FreshAdNetwork network_;
    engine::testing::MainSceneRun run_;
    engine::InputSystem input_{run_.GetEngine()};
    std::shared_ptr<engine::ads::SceneAdSurface> surface_ = std::make_shared<engine::ads::SceneAdSurface>();
};

constexpr float kTol = 0.5f;
const std::string kHeader = "Canvas/SafeArea/Header";
const std::string kFooter = "Canvas/SafeArea/Footer";

TEST_P(MainSceneSafeAreaTest, HeaderHangsFromTheNotchWithItsPhotoAndColourReachingTheTopEdge) {
    // The title's tall header.
    EXPECT_NEAR(At(kHeader).top, SafeTop(), kTol);
    EXPECT_NEAR(At(kHeader).bottom, SafeTop() - 600, kTol);
    for (const char* part : {"/Backdrop", "/Photo"}) {
        EXPECT_NEAR(At(kHeader + part).top, kHeight, kTol) << part;
        EXPECT_NEAR(At(kHeader + part).bottom, SafeTop() - 600, kTol) << part;
    }
    EXPECT_GE(At(kHeader + "/Photo/Image").top, kHeight);  // the picture fills the notch band
    // The title's content starts under the header.
    EXPECT_LE(At("Canvas/Title/Catch").top, SafeTop() - 600 + kTol);

    // The menu's low header, its buttons below the notch.
    Go(SceneEnum::Menu, 1);
    EXPECT_NEAR(At(kHeader).bottom, SafeTop() - 200, kTol);
    EXPECT_NEAR(At(kHeader + "/Backdrop").top, kHeight, kTol);
    for (const char* control : {"/Back", "/Coin"}) EXPECT_LE(At(kHeader + control).top, SafeTop()) << control;

    // In play the header leaves through the top edge, notch band included.
    Get<game::MenuPresenter>("Canvas/Menu")->SetSelectedStage(Get<game::StageScript>("Stages/HokkaidoTohoku"));
    Get<game::Scene>("App")->Set(SceneEnum::Game);
    Seconds(0.2);  // mid-move, still active
    Seconds(0.5);
    EXPECT_FALSE(Scene().Find(kHeader)->ActiveSelf());
    EXPECT_GE(At(kHeader + "/Backdrop").bottom, kHeight - kTol);
}

TEST_P(MainSceneSafeAreaTest, FooterReachesTheBottomEdgeWithTheBannerAboveTheGestureBar) {
    Go(SceneEnum::Menu, 1);
    auto* footer = Get<game::FooterPresenter>(kFooter);
    ASSERT_TRUE(footer);
    engine::Node* overlay = surface_->Root();
    ASSERT_TRUE(overlay);
    engine::Node* banner = nullptr;
    for (engine::Node* child : overlay->Children())
        if (child->ActiveSelf()) banner = child;
    ASSERT_TRUE(banner) << "the banner shows on the menu";
    const Box ad = BoxOf(banner);
    const float bannerHeight = ad.top - ad.bottom;
    ASSERT_GT(bannerHeight, 100);

    // The published height leaves the margin out; the bar itself covers it.
    EXPECT_NEAR(footer->Height(), 220 + bannerHeight, 1);
    EXPECT_NEAR(At(kFooter).bottom, 0, kTol);
    EXPECT_NEAR(At(kFooter).top, SafeBottom() + footer->Height(), 1);
    // The banner keeps clear of the gesture bar, right under the navigation buttons.
    EXPECT_NEAR(ad.bottom, SafeBottom(), 1);
    EXPECT_NEAR(At(kFooter + "/Navi").bottom, ad.top, 1);
    // The menu's list fills the room between header and footer.
    EXPECT_NEAR(At("Canvas/Menu/List").top, SafeTop() - 200, 1);
    EXPECT_NEAR(At("Canvas/Menu/List").bottom, At(kFooter).top, 1);

    // An overlay screen: the footer is the banner's room plus the margin.
    Go(SceneEnum::Setting, 1);
    EXPECT_NEAR(footer->Height(), bannerHeight, 1);
    EXPECT_NEAR(At(kFooter).bottom, 0, kTol);
    EXPECT_GE(At("Canvas/Setting").bottom, SafeBottom() - kTol);
}

TEST_P(MainSceneSafeAreaTest, PlayScreenKeepsItsControlsInsideWhileItsBackgroundsReachTheEdges) {
    Go(SceneEnum::Menu, 1);
    Get<game::MenuPresenter>("Canvas/Menu")->SetSelectedStage(Get<game::StageScript>("Stages/HokkaidoTohoku"));
    Go(SceneEnum::Game, 1);
    const std::string g = "Canvas/Game";
    EXPECT_NEAR(At(g + "/Background").bottom, 0, kTol);
    EXPECT_NEAR(At(g + "/Background").top, kHeight, kTol);
    EXPECT_NEAR(At(g + "/Ready/Dim").bottom, 0, kTol);
    EXPECT_NEAR(At(g + "/Ready/Dim").top, kHeight, kTol);

    Seconds(6);  // the count-down; the play's header and tray are in
    EXPECT_NEAR(At(g + "/GameHeader/Backdrop").top, kHeight, kTol);
    EXPECT_NEAR(At(g + "/GameHeader").top, SafeTop(), kTol);
    EXPECT_LE(At(g + "/PauseButton").top, SafeTop());
    EXPECT_NEAR(At(g + "/Stock/Scroll").bottom, SafeBottom(), kTol);
    EXPECT_NEAR(At(g + "/Stock/BelowSafeArea").bottom, 0, kTol);
    EXPECT_NEAR(At(g + "/Stock/BelowSafeArea").top, SafeBottom(), kTol);
    // Hidden (a piece lifted), none of it stays on the screen above the bottom edge.
    Get<game::StockPresenter>(g + "/Stock")->Hide(true);
    EXPECT_LE(At(g + "/Stock").top, kTol);
}

TEST_P(MainSceneSafeAreaTest, AnOpenDialogCoversHeaderAndFooterAndTakesTheirTaps) {
    const std::string d = "Canvas/Title/RemoveAdDialog";
    TapAt("Canvas/Title/RemoveAd");
    auto* dialog = Get<game::DialogPresenter>(d);
    ASSERT_TRUE(dialog && dialog->IsOpen());
    const Box veil = At(d + "/Veil");
    EXPECT_LE(veil.bottom, 0);
    EXPECT_GE(veil.top, kHeight);

    // A tap on the footer's album button lands on the dialog's veil.
    TapAt(kFooter + "/Navi/Album");
    EXPECT_EQ(Get<game::Scene>("App")->Current(), SceneEnum::Title);
    EXPECT_TRUE(dialog->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Phones, MainSceneSafeAreaTest,
                         ::testing::Values(Insets{"NotchAndGestureBar", 120, 80}, Insets{"NoInsets", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
