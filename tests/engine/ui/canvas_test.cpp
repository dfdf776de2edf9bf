/*
 * Checks how a root canvas derives its scale and size from the screen, how nested canvases choose
 * their draw root, and how canvas groups combine along the node tree. The scaler and group rules
 * are tables: each row carries inputs and expected results, and one parameterized body applies
 * them to the nodes built by UiTest. The remaining tests cover changes over time, such as a resize
 * between frames or a setter called twice with the same value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas_group.h"
#include "graphics_fixture.h"

using namespace engine;
using engine::testing::UiTest;

namespace {

// One screen size and scaler setting, with the scale factor it must produce against the 1080 x
// 1920 reference.
struct ScalerCase {
    int width, height;
    float match;
    CanvasScaler::ScreenMatchMode mode;
    float scale;
};

class CanvasScalerTest : public UiTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerTest, RootCanvasCoversTheScreenInCanvasUnits) {
    const ScalerCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    scaler->SetScreenMatchMode(c.mode);
    scaler->SetMatchWidthOrHeight(c.match);

    // Read straight after the setters, with no engine step between, so the scaler must apply its
    // settings at once.
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    const Vector2 size = canvasNode->GetRectTransform()->Size();
    // Canvas units are pixels divided by the scale: 540 pixels at 0.5 give 1080 units.
    EXPECT_NEAR(size.x, c.width / c.scale, 1e-2f);
    EXPECT_NEAR(size.y, c.height / c.scale, 1e-2f);
    // World space is screen pixels, origin bottom-left.
    const auto corners = canvasNode->GetRectTransform()->GetWorldCorners();
    // Corner 0 is the bottom-left and corner 2 the one diagonally opposite, so these two pin the
    // whole rectangle.
    EXPECT_NEAR(corners[0].x, 0, 1e-2f);
    EXPECT_NEAR(corners[0].y, 0, 1e-2f);
    EXPECT_NEAR(corners[2].x, c.width, 1e-2f);
    EXPECT_NEAR(corners[2].y, c.height, 1e-2f);
}

using M = CanvasScaler::ScreenMatchMode;
// Match 0 follows the width (1440 / 1080 = 1.333) and match 1 the height (2960 / 1920 = 1.542).
// For a 1920 x 1080 screen the two ratios are 1.778 and 0.5625: Expand takes the smaller, Shrink
// the larger, and a match of 0.5 gives the square root of their product, which is 1.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CanvasScalerTest,
    ::testing::Values(ScalerCase{1080, 1920, 0, M::MatchWidthOrHeight, 1},
                      ScalerCase{540, 960, 0, M::MatchWidthOrHeight, 0.5f},
                      ScalerCase{1440, 2960, 0, M::MatchWidthOrHeight, 1440.0f / 1080},
                      ScalerCase{1440, 2960, 1, M::MatchWidthOrHeight, 2960.0f / 1920},
                      // Landscape: halfway in log space is the geometric mean.
                      ScalerCase{1920, 1080, 0.5f, M::MatchWidthOrHeight,
                                 std::sqrt((1920.0f / 1080) * (1080.0f / 1920))},
                      ScalerCase{1920, 1080, 0, M::Expand, 1080.0f / 1920},
                      ScalerCase{1920, 1080, 0, M::Shrink, 1920.0f / 1080}));

TEST_F(UiTest, ScreenResizeIsPickedUpOnTheNextFrame) {
    // Settles the canvas at the original size, so the second step has a real change to notice.
    engine.Step(1.0 / 60);
    Screen::SetSize(720, 1280);
    engine.Step(1.0 / 60);
    // 720 / 1080 is 0.667, and 1280 pixels divided by that are again 1920 units, because the
    // aspect ratio is unchanged.
    EXPECT_NEAR(canvas->ScaleFactor(), 720.0f / 1080, 1e-5f);
    EXPECT_NEAR(canvasNode->GetRectTransform()->Size().y, 1920, 1e-2f);
}

TEST_F(UiTest, ConstantPixelSizeAndDisabledScalerUseTheirOwnFactor) {
    Screen::SetSize(540, 960);
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(2);
    // The screen size plays no part in this mode: 540 pixels at factor 2 are 270 units.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
    EXPECT_NEAR(canvasNode->GetRectTransform()->Size().x, 270, 1e-3f);
    // Without an active scaler the canvas falls back to a factor of 1, not to the last one set, so
    // units equal pixels.
    scaler->SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
    EXPECT_NEAR(canvasNode->GetRectTransform()->Size().x, 540, 1e-3f);
}

TEST_F(UiTest, NestedCanvasTakesItsPassFromTheRootUnlessItOverridesSorting) {
    canvas->SetSortingOrder(3);
    Node* inner = AddRect(canvasNode, "Inner", {}, {100, 100});
    auto* nested = inner->AddComponent<Canvas>();
    // Until it overrides sorting, the nested canvas draws with the root and reports the root's
    // order of 3.
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->RootCanvas(), canvas);
    EXPECT_EQ(nested->DrawRoot(), canvas);
    EXPECT_EQ(nested->EffectiveSortingOrder(), 3);
    // A nested canvas keeps its own rectangle.
    EXPECT_NEAR(inner->GetRectTransform()->Size().x, 100, 1e-4f);

    // The override makes the canvas its own draw root, and only then does its own order of 7
    // count.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(7);
    EXPECT_EQ(nested->DrawRoot(), nested);
    EXPECT_EQ(nested->EffectiveSortingOrder(), 7);
}

// Canvas groups: a table of (parent, child) settings and the combined result for the child.
struct GroupCase {
    float parentAlpha;
    bool parentBlocks, parentInteractable, parentEnabled;
    float childAlpha;
    bool childBlocks, childIgnoreParents;
    float alpha;
    bool blocks, interactable;
};

class CanvasGroupTest : public UiTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CanvasGroupTest, CombinesDownTheTree) {
    const GroupCase& c = GetParam();
    Node* panel = AddRect(canvasNode, "Panel", {}, {100, 100});
    Node* item = AddRect(panel, "Item", {}, {10, 10});
    // The leaf has no group of its own, so whatever it reports comes from its ancestors.
    Node* leaf = AddRect(item, "Leaf", {}, {5, 5});
    auto* parent = panel->AddComponent<CanvasGroup>();
    parent->SetAlpha(c.parentAlpha);
    parent->SetBlocksRaycasts(c.parentBlocks);
    parent->SetInteractable(c.parentInteractable);
    parent->SetEnabled(c.parentEnabled);
    // The child's interactable flag is left at its default, so a false result in the table can
    // only come from the parent.
    auto* child = item->AddComponent<CanvasGroup>();
    child->SetAlpha(c.childAlpha);
    child->SetBlocksRaycasts(c.childBlocks);
    child->SetIgnoreParentGroups(c.childIgnoreParents);

    // With both alphas at 0.5 the leaf gets 0.25. When the child ignores its parents, its own 0.8
    // stands instead of 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(leaf), c.alpha);
    EXPECT_EQ(CanvasGroup::BlocksRaycasts(leaf), c.blocks);
    EXPECT_EQ(CanvasGroup::IsInteractable(leaf), c.interactable);
    // The parent alone governs the panel.
    EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(panel), c.parentEnabled ? c.parentAlpha : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasGroupTest,
    ::testing::Values(
        // alpha multiplies
        GroupCase{0.5f, true, true, true, 0.5f, true, false, 0.25f, true, true},
        // a parent that stops blocking or interacting wins over the child
        GroupCase{1, false, false, true, 1, true, false, 1, false, false},
        // ignoring the parents starts afresh
        GroupCase{0.5f, false, false, true, 0.8f, true, true, 0.8f, true, true},
        // a disabled group counts as absent
        GroupCase{0.5f, false, false, false, 0.8f, true, false, 0.8f, true, true}));

TEST_F(UiTest, CanvasGroupVersionMovesOnChanges) {
    auto* group = AddRect(canvasNode, "Panel", {}, {1, 1})->AddComponent<CanvasGroup>();
    // The counter is static and shared by all groups, so the test compares it with captured values
    // rather than fixed numbers.
    const auto before = CanvasGroup::Version();
    group->SetInteractable(false);
    EXPECT_GT(CanvasGroup::Version(), before);
    const auto after = CanvasGroup::Version();
    // Setting the value it already has must not move the counter.
    group->SetInteractable(false);
    EXPECT_EQ(CanvasGroup::Version(), after);
}

}  // namespace
