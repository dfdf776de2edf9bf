/*
 * Checks how ad sizes are fitted to the screen in dp and how screen pixels are turned into canvas
 * units. Both depend on the global Screen size, which the fixture sets before each test and resets
 * afterwards so that it does not leak into others.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "game/ads/ad_extension.h"

namespace {

namespace ads = engine::ads;
using game::AdExtension;

class AdExtensionTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Screen::SetSize(1080, 1920); }
    void TearDown() override { engine::Screen::ResetForTests(); }
};

TEST_F(AdExtensionTest, AdSizesInDpFitTheScreenOrAreZero) {
    struct Case {
        const char* name;
        int width, height;
        ads::AdSize size;
        // Length of the screen's shorter side in dp, which fixes the density: 1080 px at 360 dp is
        // 3 px per dp, so 1920 px is 640 dp.
        float narrow;
        engine::Vector2 expected;
    };
    // An adaptive banner takes the full width and 0.15625 of it as height: 360 gives 56.25 and 640
    // gives 100. A fixed size that does not fit gives zero and is not scaled down: the last screen
    // is 480 x 100 dp, too low for a rectangle 250 high.
    const std::vector<Case> cases{
        {"adaptive, portrait", 1080, 1920, ads::AdSize::AnchoredAdaptive(0), 360, {360, 56.25f}},
        {"adaptive, landscape", 1920, 1080, ads::AdSize::AnchoredAdaptive(0), 360, {640, 100}},
        {"fixed banner fits", 1080, 1920, ads::AdSize::Banner(), 360, {320, 50}},
        {"leaderboard too wide", 1080, 1920, ads::AdSize::Leaderboard(), 360, {0, 0}},
        {"rectangle too tall", 1920, 400, ads::AdSize::MediumRectangle(), 100, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Screen::SetSize(c.width, c.height);
        const engine::Vector2 dp = AdExtension::GetAdSizeDp(c.size, c.narrow);
        EXPECT_FLOAT_EQ(dp.x, c.expected.x);
        EXPECT_FLOAT_EQ(dp.y, c.expected.y);
    }
    EXPECT_FLOAT_EQ(AdExtension::SmartBannerHeight(400), 32);
    // 720 still belongs to the 50 high band; the next value up gets 90.
    EXPECT_FLOAT_EQ(AdExtension::SmartBannerHeight(720), 50);
    EXPECT_FLOAT_EQ(AdExtension::SmartBannerHeight(721), 90);
}

TEST_F(AdExtensionTest, PixelsToCanvasUnitsFollowTheOutermostCanvas) {
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    engine::Screen::SetSize(540, 960);
    engine::Node* root = scene.CreateRoot("Canvas");
    root->AddComponent<engine::Canvas>()->SetScaleFactor(0.5f);
    engine::Node* inner = root->CreateChild("Inner");
    inner->AddComponent<engine::Canvas>();
    engine::Node* leaf = inner->CreateChild("Leaf");
    engine.Step(1.0 / 60.0);
    // The search goes past the nearer canvas on Inner up to the outermost one.
    EXPECT_EQ(AdExtension::GetCanvasRectTransform(leaf->GetRectTransform()), root->GetRectTransform());
    const engine::Vector2 units = AdExtension::ConvertPixelToRectTransform({540, 84}, leaf->GetRectTransform());
    // 540 / 0.5 = 1080 and 84 / 0.5 = 168.
    EXPECT_FLOAT_EQ(units.x, 1080);
    EXPECT_FLOAT_EQ(units.y, 168);
    // Without a canvas the pixels stay as they are.
    engine::Node* loose = scene.CreateRoot("Loose");
    EXPECT_FLOAT_EQ(AdExtension::ConvertPixelToRectTransform({540, 84}, loose->GetRectTransform()).x, 540);
    EXPECT_FLOAT_EQ(AdExtension::ConvertPixelToRectTransform({540, 84}, nullptr).y, 84);
}

}  // namespace
