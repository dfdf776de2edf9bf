/*
 * Checks rectangle layout, coordinate conversion, reparenting and smoothing against numbers worked
 * out by hand. The layout tests set anchors, pivot, anchored position and size delta on a child of
 * a parent with known size, then read back the derived rectangle, local position and offsets.
 * Later tests go through world space: corners, screen points and positions under scaled, rotated
 * or swapped parents. Scenes are built without an engine and no frame is stepped, so derived
 * values must be right as soon as they are read.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"

using namespace engine;

namespace {

// The tolerance is absolute, which suits values in the hundreds held as floats. The type of the
// first argument picks the overload, so expected values can be plain braced lists.
void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// One row of the table: the first five vectors are written to the child, the rest are expected
// results. Rows are filled by position, so a new or moved field means changing every row.
struct RectCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;              // local rectangle
    Vector2 localPosition;  // x, y of the derived local position
    // Distance of the rectangle's lower-left and upper-right corners from their own anchors. In
    // "centred" the minimum is 10 - 0.5 * 100 = -40 and 20 - 0.5 * 50 = -5, and the maximum is 60
    // and 45.
    Vector2 offsetMin, offsetMax;
};

class RectMath : public ::testing::TestWithParam<RectCase> {};

// Parent: 400 x 200, pivot at its centre, so its rectangle spans (-200, -100)..(200, 100).
TEST_P(RectMath, DerivedValues) {
    const RectCase& c = GetParam();
    Scene scene;
    Node* parent = scene.CreateRoot("Parent");
    parent->GetRectTransform()->SetSizeDelta({400, 200});
    RectTransform* rt = parent->CreateChild("Child")->GetRectTransform();
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.anchoredPosition);
    rt->SetSizeDelta(c.sizeDelta);
    // The size is the parent's size times the anchor span, plus the size delta; the origin is
    // minus pivot times size. For "stretch_with_insets" the width is 400 - 20 = 380 and x is -0.5
    // * 380 = -190.
    Rect r = rt->GetRect();
    EXPECT_NEAR(r.x, c.rect.x, 1e-3f);
    EXPECT_NEAR(r.y, c.rect.y, 1e-3f);
    EXPECT_NEAR(r.width, c.rect.width, 1e-3f);
    EXPECT_NEAR(r.height, c.rect.height, 1e-3f);
    // The local position is the anchor point inside the parent's rectangle plus the anchored
    // position. For "top_right_anchor" that is (200, 100) + (-10, -10) = (190, 90). Where the
    // anchors are apart, the pivot picks the point between them.
    ExpectNear(rt->LocalPosition().XY(), c.localPosition);
    ExpectNear(rt->OffsetMin(), c.offsetMin);
    ExpectNear(rt->OffsetMax(), c.offsetMax);

    // Writing the local position back gives the same anchored position.
    rt->SetLocalPosition(rt->LocalPosition());
    ExpectNear(rt->AnchoredPosition(), c.anchoredPosition);
}

// The rows cover a point anchor at the centre and in two corners, a stretch on both axes with and
// without insets, and a mix. In "horizontal_stretch_top" the width comes from the parent (400 + 0)
// and the height from the size delta (0 + 80), and the pivot on the top edge makes the rectangle
// hang from y = -80 to 0.
INSTANTIATE_TEST_SUITE_P(Cases, RectMath,
                         ::testing::Values(RectCase{"centred",
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {10, 20},
                                                    {100, 50},
                                                    {-50, -25, 100, 50},
                                                    {10, 20},
                                                    {-40, -5},
                                                    {60, 45}},
                                           RectCase{"bottom_left_pivot",
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {5, 5},
                                                    {100, 50},
                                                    {0, 0, 100, 50},
                                                    {-195, -95},
                                                    {5, 5},
                                                    {105, 55}},
                                           RectCase{"stretch_full",
                                                    {0, 0},
                                                    {1, 1},
                                                    {0.5f, 0.5f},
                                                    {0, 0},
                                                    {0, 0},
                                                    {-200, -100, 400, 200},
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0}},
                                           RectCase{"stretch_with_insets",
                                                    {0, 0},
                                                    {1, 1},
                                                    {0.5f, 0.5f},
                                                    {5, 0},
                                                    {-20, -40},
                                                    {-190, -80, 380, 160},
                                                    {5, 0},
                                                    {15, 20},
                                                    {-5, -20}},
                                           RectCase{"top_right_anchor",
                                                    {1, 1},
                                                    {1, 1},
                                                    {1, 1},
                                                    {-10, -10},
                                                    {50, 30},
                                                    {-50, -30, 50, 30},
                                                    {190, 90},
                                                    {-60, -40},
                                                    {-10, -10}},
                                           RectCase{"horizontal_stretch_top",
                                                    {0, 1},
                                                    {1, 1},
                                                    {0.5f, 1},
                                                    {0, 0},
                                                    {0, 80},
                                                    {-200, -80, 400, 80},
                                                    {0, 100},
                                                    {0, -80},
                                                    {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, OffsetsRoundTripThroughSetters) {
    Scene scene;
    Node* parent = scene.CreateRoot("Parent");
    parent->GetRectTransform()->SetSizeDelta({400, 200});
    RectTransform* rt = parent->CreateChild("C")->GetRectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // An off-centre pivot weights the two sides differently, so a mix-up between them would show.
    // The offsets below amount to a size delta of (-40, -60) and an anchored position of (0, -25).
    rt->SetPivot({0.25f, 0.75f});
    rt->SetOffsetMin({10, 20});
    // Setting one offset must leave the other where it was, which is why both are read back after
    // the second call.
    rt->SetOffsetMax({-30, -40});
    ExpectNear(rt->OffsetMin(), {10, 20});
    ExpectNear(rt->OffsetMax(), {-30, -40});
    Rect r = rt->GetRect();
    EXPECT_NEAR(r.width, 400 - 10 - 30, 1e-3f);
    EXPECT_NEAR(r.height, 200 - 20 - 40, 1e-3f);
    // The anchors are 400 apart, so a width of 100 needs a horizontal size delta of -300.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->GetRect().width, 100, 1e-3f);
}

TEST(RectTransform, ParentResizeMovesAnchoredChildren) {
    Scene scene;
    Node* parent = scene.CreateRoot("Parent");
    RectTransform* prt = parent->GetRectTransform();
    prt->SetSizeDelta({400, 200});
    RectTransform* rt = parent->CreateChild("C")->GetRectTransform();
    rt->SetAnchorMin({1, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({10, 10});
    // The parent's pivot sits at the world origin, so its top-right corner is at half its size,
    // (200, 100).
    ExpectNear(rt->Position(), {200, 100, 0});
    // Nothing is set on the child after this, so its position has to follow the parent's new
    // corner at (300, 150).
    prt->SetSizeDelta({600, 300});
    ExpectNear(rt->Position(), {300, 150, 0});
}

TEST(RectTransform, WorldCornersAndScreenPointsFollowScaleAndRotation) {
    Scene scene;
    Node* canvas = scene.CreateRoot("Canvas");
    RectTransform* crt = canvas->GetRectTransform();
    crt->SetSizeDelta({1080, 1920});
    crt->SetLocalPosition({270, 480, 0});
    // Half scale shrinks 1080 x 1920 to 540 x 960, and centred on (270, 480) the canvas covers
    // world coordinates from (0, 0) to (540, 960).
    crt->SetLocalScale({0.5f, 0.5f, 1});
    RectTransform* rt = canvas->CreateChild("Box")->GetRectTransform();
    rt->SetSizeDelta({200, 100});
    // Local x of 100 is halved by the canvas, so the box is centred on (320, 480) in world space
    // with half extents of 50 and 25.
    rt->SetAnchoredPosition({100, 0});

    // Corners run clockwise from the bottom-left, and the checks below depend on that order.
    auto corners = rt->GetWorldCorners();
    ExpectNear(corners[0], {270 + 0, 480 - 25, 0});    // bottom-left
    ExpectNear(corners[1], {270 + 0, 480 + 25, 0});    // top-left
    ExpectNear(corners[2], {270 + 100, 480 + 25, 0});  // top-right
    ExpectNear(corners[3], {270 + 100, 480 - 25, 0});  // bottom-right

    Vector2 local;
    // The result is relative to the pivot and in unscaled units: (370 - 320) / 0.5 = 100 and (505
    // - 480) / 0.5 = 50.
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({270 + 100, 480 + 25}, local));
    ExpectNear(local, {100, 50});
    EXPECT_TRUE(rt->ContainsScreenPoint({300, 480}));
    // The box's left edge is at x = 270, so 260 falls just outside.
    EXPECT_FALSE(rt->ContainsScreenPoint({260, 480}));

    // The bottom-left corner lies (-50, -25) from the pivot. A counter-clockwise quarter turn
    // makes that (25, -50), hence (345, 430).
    rt->SetLocalEulerAngles({0, 0, 90});
    corners = rt->GetWorldCorners();
    // Rotated a quarter turn about its pivot: the bottom-left corner goes to bottom-right.
    ExpectNear(corners[0], {345, 430, 0});
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({320, 480 + 25}, local));
    // The point is 25 above the pivot in world space. Undoing the turn puts it on the local x
    // axis, and undoing the half scale gives 50.
    ExpectNear(local, {50, 0});

    rt->SetLocalEulerAngles({90, 0, 0});  // edge-on to the screen
    // The plane of the box now contains the screen's depth direction, so no single local point
    // matches a screen point and the call has to report failure.
    EXPECT_FALSE(rt->ScreenPointToLocalPoint({320, 480}, local));

    // A zero z scale (flat setters write one) still maps points within the plane.
    rt->SetLocalEulerAngles({0, 0, 0});
    // A zero scale makes the full 3D matrix impossible to invert, so the mapping cannot rest on a
    // plain inverse. In the plane, 2 times the canvas's 0.5 gives 1, and 30 screen units stay 30
    // local ones.
    rt->SetLocalScale({2, 2, 0});
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({320 + 30, 480}, local));
    ExpectNear(local, {30, 0});
}

TEST(Transform, WorldPositionStaysWhenReparenting) {
    Scene scene;
    Node* a = scene.CreateRoot("A", Node::Kind::Plain);
    a->GetTransform().SetLocalPosition({100, 0, 0});
    a->GetTransform().SetLocalScale({2, 2, 1});
    Node* b = scene.CreateRoot("B", Node::Kind::Plain);
    b->GetTransform().SetLocalPosition({0, 50, 0});
    Node* child = b->CreateChild("Child");
    child->GetTransform().SetLocalPosition({10, 10, 0});
    // With true the world position (10, 60) is kept and the local values are solved again: (10 -
    // 100) / 2 = -45 and 60 / 2 = 30. The world scale stays 1 even though the new parent is scaled
    // by 2.
    child->SetParent(a, true);
    ExpectNear(child->GetTransform().Position(), {10, 60, 0});
    ExpectNear(child->GetTransform().LocalPosition(), {-45, 30, 0});
    ExpectNear(child->GetTransform().LossyScale(), {1, 1, 1});
    // With false the local position (-45, 30) is kept instead, so the child jumps to (-45, 30 +
    // 50) in the world.
    child->SetParent(b, false);
    ExpectNear(child->GetTransform().Position(), {-45, 80, 0});
}

TEST(Math, SmoothDampStepMatchesTheSpringFormula) {
    // One step of 0.1 s with smoothing time 0.1 from 0 toward 10, starting at rest.
    Vector2 velocity;
    Vector2 r = SmoothDamp({0, 0}, {10, 0}, velocity, 0.1f, 0.1f);
    // omega is 2 / 0.1 = 20 and x is omega times the step, so the divisor is 1 + 2 + 1.92 + 1.88 =
    // 6.8. With change -10 and temp -20, the result is 10 - 30 / 6.8, about 5.59.
    float omega = 20, x = 2, e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = -10, temp = omega * change * 0.1f;
    EXPECT_NEAR(r.x, 10 + (change + temp) * e, 1e-4f);
    // A step that would pass the target stops on it.
    Vector2 fast(1000, 0);
    EXPECT_NEAR(SmoothDamp({9.9f, 0}, {10, 0}, fast, 0.1f, 0.1f).x, 10, 1e-5f);
}

}  // namespace
