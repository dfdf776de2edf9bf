/*
 * Drives a cursor image with injected touches and checks its position, colour and scale frame by
 * frame. While the chosen finger is held the image follows it at half alpha; on release a tweened
 * ripple grows and fades it, and the image is disabled when that ends. Input is queued first and
 * takes effect in the next Step.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/ui/tap_cursor.h"
#include "layout_fixture.h"

using game::TapCursor;

namespace {

using namespace layouttest;

class TapCursorTest : public LayoutFixture {
  protected:
    // The base SetUp has to run first, since canvasNode comes from it. The last Step gives the
    // cursor a frame in which to hide its image.
    void SetUp() override {
        LayoutFixture::SetUp();
        Node* cursorNode = AddRect(canvasNode, "Cursor", {}, {80, 80});
        image = cursorNode->AddComponent<UiImage>();
        // Three different channels and full alpha let the tests see that only the alpha changes.
        image->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
        cursor = canvasNode->AddComponent<TapCursor>();
        cursor->SetCanvasRectTransform(canvasNode->GetRectTransform());
        cursor->SetCursorImage(image);
        cursor->SetTapIndex(0);
        Step();
    }
    Vector3 Scale() const { return image->GetTransform()->LocalScale(); }

    UiImage* image = nullptr;
    TapCursor* cursor = nullptr;
};

TEST_F(TapCursorTest, HiddenUntilThePointerIsHeld) {
    EXPECT_FALSE(image->Enabled());
    inject->TouchDown(1, {300, 400});  // another finger
    Step();
    EXPECT_FALSE(image->Enabled());
}

TEST_F(TapCursorTest, FollowsTheHeldPointerHalfTransparent) {
    inject->TouchDown(0, {300, 400});
    Step();
    EXPECT_TRUE(image->Enabled());
    ExpectNear(image->Color(), Color(0.2f, 0.4f, 0.6f, 0.5f));
    // The canvas pivot is its centre: (540, 960) on this screen.
    ExpectNear(image->GetRectTransform()->AnchoredPosition(), {300 - 540, 400 - 960});
    inject->TouchMove(0, {500, 700});
    Step();
    ExpectNear(image->GetRectTransform()->AnchoredPosition(), {500 - 540, 700 - 960});
}

TEST_F(TapCursorTest, ReleaseGrowsAndFadesThenHides) {
    inject->TouchDown(0, {300, 400});
    Step();
    inject->TouchUp(0);
    Step();  // the release frame starts the ripple from scale 1 and alpha 1
    // The upper bounds show that the ripple has only just begun, on its way from scale 1 to 2.
    EXPECT_GT(Scale().x, 1.0f);
    EXPECT_LT(Scale().x, 1.2f);
    EXPECT_GT(image->Color().a, 0.8f);
    Steps(15);  // a quarter second into the half-second ripple
    EXPECT_GT(Scale().x, 1.2f);
    EXPECT_LT(Scale().x, 2.0f);
    EXPECT_GT(image->Color().a, 0.0f);
    EXPECT_LT(image->Color().a, 0.8f);
    EXPECT_TRUE(image->Enabled());
    // With the 16 steps already taken this makes 36, or 0.6 s at 60 steps a second, past the
    // ripple's half second.
    Steps(20);
    ExpectNear(Scale(), {2, 2, 2});
    EXPECT_NEAR(image->Color().a, 0, 1e-4f);
    EXPECT_FALSE(image->Enabled());
}

TEST_F(TapCursorTest, ASecondTapCompletesTheRunningRippleFirst) {
    inject->TouchDown(0, {300, 400});
    Step();
    inject->TouchUp(0);
    Steps(5);
    // Five steps are about 0.08 s, so the first ripple must still be running or the second tap
    // would have nothing to complete.
    ASSERT_TRUE(tween::IsTweening(image->InstanceId()));
    inject->TouchDown(0, {300, 400});
    Step();
    inject->TouchUp(0);
    Step();
    // The first ripple ended at once; the second one runs from the start, and shows.
    EXPECT_LT(Scale().x, 1.2f);
    EXPECT_GT(image->Color().a, 0.8f);
    EXPECT_TRUE(image->Enabled());
    // One ripple accounts for both tweens; had the first one been left running, there would be
    // more.
    EXPECT_EQ(tween::ActiveCount(), 2);
    Steps(40);
    EXPECT_FALSE(image->Enabled());
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TapCursorTest, PointsOutsideTheCanvasLeaveTheCursorWhereItWas) {
    inject->TouchDown(0, {300, 400});
    Step();
    // x = -50 is left of the canvas, so the image keeps (-240, -560) from the touch at (300, 400).
    inject->TouchMove(0, {-50, 400});
    Step();
    ExpectNear(image->GetRectTransform()->AnchoredPosition(), {300 - 540, 400 - 960});
}

}  // namespace
