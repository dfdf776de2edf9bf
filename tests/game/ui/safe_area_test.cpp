/*
 * Checks how SafeAreaScript fits a rectangle to the screen's safe area and how SafeAreaCanceller
 * stretches a child back out over the unsafe margins. Tests set the size and safe area on Screen,
 * run a frame and read anchors, margins and the number of change events. The canceller takes its
 * offsets from the script's margins, so its fixture extends the script's.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/ui/safe_area_canceller.h"
#include "game/ui/safe_area_script.h"
#include "layout_fixture.h"

using game::SafeAreaCanceller;
using game::SafeAreaScript;

namespace {

using namespace layouttest;

class SafeAreaTest : public LayoutFixture {
  protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        safeNode = AddStretched(canvasNode, "Safe");
        safe = safeNode->AddComponent<SafeAreaScript>();
        // Subscribed before any frame runs, so the first application is counted too.
        safe->OnChange().Subscribe([this] { ++changes; });
    }
    RectTransform* SafeRect() const { return safeNode->GetRectTransform(); }

    Node* safeNode = nullptr;
    SafeAreaScript* safe = nullptr;
    int changes = 0;
};

TEST_F(SafeAreaTest, WithoutANotchTheMarginsAreZeroAndNothingChangesLater) {
    Step();
    EXPECT_TRUE(safe->ApplySafeAreaFlag());
    EXPECT_EQ(changes, 1);  // the first application differs from the empty start
    Steps(5);
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(safe->MarginTop(), 0);
    EXPECT_FLOAT_EQ(safe->MarginBottom(), 0);
    EXPECT_FLOAT_EQ(safe->MarginLeft(), 0);
    EXPECT_FLOAT_EQ(safe->MarginRight(), 0);
    ExpectNear(safe->Size(), {1080, 1920});
}

// The safe area ends at x = 30 + 1000 = 1030 and y = 60 + 1740 = 1800. That leaves 1080 - 1030 =
// 50 on the right and 1920 - 1800 = 120 at the top, and the anchors are the same edges as
// fractions of the screen.
TEST_F(SafeAreaTest, MarginsAreTheUnsafeBandsInCanvasUnits) {
    // Notch at the top, home bar at the bottom, rounded corners left and right.
    Screen::SetSafeArea(Rect(30, 60, 1000, 1740));
    Step();
    ExpectNear(SafeRect()->AnchorMin(), {30.0f / 1080, 60.0f / 1920}, 1e-6f);
    ExpectNear(SafeRect()->AnchorMax(), {1030.0f / 1080, 1800.0f / 1920}, 1e-6f);
    EXPECT_NEAR(safe->MarginTop(), 120, 0.01f);
    EXPECT_NEAR(safe->MarginBottom(), 60, 0.01f);
    EXPECT_NEAR(safe->MarginLeft(), 30, 0.01f);
    EXPECT_NEAR(safe->MarginRight(), 50, 0.01f);
    ExpectNear(safe->Size(), {1000, 1740});
}

TEST_F(SafeAreaTest, ReadingTheMarginsBeforeTheFirstFrameAppliesTheSafeArea) {
    Screen::SetSafeArea(Rect(0, 0, 1080, 1800));
    EXPECT_FALSE(safe->ApplySafeAreaFlag());
    // No frame has run yet: the getter itself applies the safe area, so callers that come early do
    // not read stale zeros.
    EXPECT_NEAR(safe->MarginTop(), 120, 0.01f);
    EXPECT_TRUE(safe->ApplySafeAreaFlag());
}

TEST_F(SafeAreaTest, RotatingTheScreenReappliesInTheNextFrame) {
    Screen::SetSafeArea(Rect(0, 0, 1080, 1800));
    Step();
    ASSERT_EQ(changes, 1);
    // Landscape: the notch is now on the left.
    Screen::SetSize(1920, 1080);
    Screen::SetSafeArea(Rect(120, 0, 1800, 1080));
    // The canvas takes on the new size before the frame, so the margins come out in units of the
    // rotated screen.
    canvas->UpdateRootRect();
    Step();
    // Size and safe area both changed, yet one frame reports them as one change.
    EXPECT_EQ(changes, 2);
    ExpectNear(SafeRect()->AnchorMin(), {120.0f / 1920, 0}, 1e-6f);
    ExpectNear(SafeRect()->AnchorMax(), {1, 1}, 1e-6f);
    EXPECT_NEAR(safe->MarginLeft(), 120, 0.01f);
    EXPECT_NEAR(safe->MarginTop(), 0, 0.01f);
    Step();
    EXPECT_EQ(changes, 2);
}

TEST_F(SafeAreaTest, ANotANumberSafeAreaLeavesTheAnchorsAsTheyWere) {
    Screen::SetSafeArea(Rect(0, 100, 1080, 1700));
    Step();
    // The last good anchors, compared bit for bit below because a bad safe area must not touch
    // them at all.
    const Vector2 min = SafeRect()->AnchorMin(), max = SafeRect()->AnchorMax();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (Rect bad : {Rect(nan, 0, 1080, 1920), Rect(0, 0, inf, 1920), Rect(0, 0, 1080, nan)}) {
        Screen::SetSafeArea(bad);
        Step();
        EXPECT_TRUE(SafeRect()->AnchorMin().Exact(min));
        EXPECT_TRUE(SafeRect()->AnchorMax().Exact(max));
        // Even a forced application has to refuse a safe area that is not finite.
        safe->ApplySafeArea(true);
        EXPECT_TRUE(SafeRect()->AnchorMin().Exact(min));
    }
    EXPECT_EQ(changes, 1);
}

// A screen of zero size would mean dividing by zero for the anchors. The script leaves its flag
// false and tries again in later frames, so the first change is counted once the screen has a
// size.
TEST_F(SafeAreaTest, AnEmptyScreenIsWaitedOut) {
    Screen::SetSize(0, 0);
    Screen::SetSafeArea(Rect(0, 0, 0, 0));
    Step();
    EXPECT_FALSE(safe->ApplySafeAreaFlag());
    EXPECT_TRUE(std::isfinite(SafeRect()->AnchorMin().x));
    Screen::SetSize(1080, 1920);
    Screen::SetSafeArea(std::nullopt);
    Step();
    EXPECT_TRUE(safe->ApplySafeAreaFlag());
    EXPECT_EQ(changes, 1);
}

TEST_F(SafeAreaTest, ResumingReappliesEvenWithoutAChange) {
    Screen::SetSafeArea(Rect(0, 100, 1080, 1700));
    Step();
    // Moving the anchor by hand makes a later reapplication visible.
    SafeRect()->SetAnchorMin({0, 0});
    Step();  // unforced: same screen, same safe area
    EXPECT_TRUE(SafeRect()->AnchorMin().Exact({0, 0}));
    engine.SetPaused(true);
    engine.SetPaused(false);
    // No Step comes in between, so leaving the pause is itself what forces the application.
    ExpectNear(SafeRect()->AnchorMin(), {0, 100.0f / 1920}, 1e-6f);
    // The safe area is the same as before, so putting the anchors back raises no further event.
    EXPECT_EQ(changes, 1);
}

TEST_F(SafeAreaTest, ActivatesItsNodesOnTheFirstFrame) {
    Node* panel = safeNode->CreateChild("Panel");
    panel->SetActive(false);
    Node* gone = safeNode->CreateChild("Gone");
    safe->SetActiveNodes({panel, nullptr, gone});
    // The list still refers to this node after it is destroyed; the frame must pass over it, as
    // over the null entry, and still activate the panel.
    Object::DestroyImmediate(gone);
    Step();
    EXPECT_TRUE(panel->ActiveSelf());
}

class SafeAreaCancellerTest : public SafeAreaTest {
  protected:
    void SetUp() override {
        SafeAreaTest::SetUp();
        Screen::SetSafeArea(Rect(30, 60, 1000, 1740));
        backNode = AddStretched(safeNode, "Background");
        canceller = backNode->AddComponent<SafeAreaCanceller>();
        canceller->SetSafeArea(safe);
    }
    Node* backNode = nullptr;
    SafeAreaCanceller* canceller = nullptr;
};

// The lower offsets are minus the left and bottom margins, the upper ones the right and top
// margins: (-30, -60) and (50, 120). Sides that are not chosen go back to zero, as the second case
// shows after the first has extended all four.
TEST_F(SafeAreaCancellerTest, ExtendsTheChosenSidesToTheFullScreen) {
    struct Case {
        bool top, bottom, left, right;
        Vector2 offsetMin, offsetMax;
    };
    const Case cases[] = {
        {true, true, true, true, {-30, -60}, {50, 120}},
        {true, false, false, false, {0, 0}, {0, 120}},
        {false, true, true, false, {-30, -60}, {0, 0}},
    };
    for (const Case& c : cases) {
        canceller->SetTop(c.top);
        canceller->SetBottom(c.bottom);
        canceller->SetLeft(c.left);
        canceller->SetRight(c.right);
        // No frame has run before the first call, so reading the margins is what applies the safe
        // area here.
        canceller->Apply();
        ExpectNear(backNode->GetRectTransform()->OffsetMin(), c.offsetMin);
        ExpectNear(backNode->GetRectTransform()->OffsetMax(), c.offsetMax);
    }
}

TEST_F(SafeAreaCancellerTest, FollowsTheSafeAreaFromItsFirstFrame) {
    Step();
    RectTransform* rt = backNode->GetRectTransform();
    ExpectNear(rt->OffsetMax(), {50, 120});
    // The background covers the whole screen.
    const auto corners = rt->GetWorldCorners();
    // Corner 0 is the bottom-left and corner 2 the top-right, so these two span the whole screen.
    ExpectNear(corners[0], {0, 0, 0});
    ExpectNear(corners[2], {1080, 1920, 0});

    // Only the top band of 1920 - 1800 = 120 is left, so the other three offsets must return to
    // zero.
    Screen::SetSafeArea(Rect(0, 0, 1080, 1800));
    Step();
    ExpectNear(rt->OffsetMin(), {0, 0});
    ExpectNear(rt->OffsetMax(), {0, 120});
}

TEST_F(SafeAreaCancellerTest, WithoutASafeAreaNothingHappens) {
    // The screen still has unsafe margins, so offsets that stay at zero show that the canceller
    // did nothing.
    canceller->SetSafeArea(nullptr);
    Step();
    ExpectNear(backNode->GetRectTransform()->OffsetMax(), {0, 0});
}

}  // namespace
