#include <cmath>
#include <vector>

#include "game/ui/scroll_rect_original.h"
#include "rx/composite_disposable.h"
#include "tests/game/ui/game_ui_fixture.h"
#include "tests/support/expect_near.h"
#include "tween/ease.h"

namespace game_test {
namespace {

using game::ScrollRectOriginal;

// A 1080 x 800 view along the bottom of the screen (centre (540, 400), so y runs from 0) with
// a 2000 x 2000 content centred in it.
class MapViewTest : public GameUiTest {
  protected:
    static constexpr Vector2 kCentre{540, 400};

    MapViewTest() {
        view = AddRect("View", kCentre, {1080, 800});
        Node* c = view->CreateChild("Content");
        content = c->GetRectTransform();
        content->SetSizeDelta({2000, 2000});
        scroll = view->AddComponent<ScrollRectOriginal>();
        scroll->SetContent(content);
        scroll->OnTap().Subscribe([this](Vector2 p) { taps.push_back(p); }).AddTo(subs);
        Frame();
    }

    Vector2 Position() const { return content->AnchoredPosition(); }
    // Where a content-local point is on the screen now.
    Vector2 OnScreen(Vector2 local) const { return content->TransformPoint(local).XY(); }
    Vector2 LocalUnder(Vector2 screen) const {
        Vector2 local;
        EXPECT_TRUE(content->ScreenPointToLocalPoint(screen, local));
        return local;
    }
    // Puts the fingers down and moves each 20 px to the right in a frame of its own, so every
    // one is dragging; returns their positions.
    std::vector<Vector2> StartDrags(std::vector<Vector2> at) {
        for (std::size_t i = 0; i < at.size(); ++i) in.TouchDown(static_cast<int>(i), at[i]);
        Frame();
        for (std::size_t i = 0; i < at.size(); ++i) {
            at[i].x += 20;
            in.TouchMove(static_cast<int>(i), at[i]);
            Frame();
        }
        return at;
    }
    void DoubleTapAt(Vector2 at) {
        in.Tap(0, at);
        Frame(2);
        in.Tap(0, at);
        Frame(2);
    }

    Node* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRectOriginal* scroll = nullptr;
    std::vector<Vector2> taps;
    rx::CompositeDisposable subs;
};

using engine::testing::ExpectNear;

TEST_F(MapViewTest, OneFingerPansOnItsAxesAndCoastsAfterRelease) {
    struct Case {
        bool horizontal, vertical;
        Vector2 moved;  // after three moves of (20, 10)
    };
    const Case cases[] = {{true, true, {60, 30}}, {true, false, {60, 0}}, {false, true, {0, 30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horizontal * 2 + c.vertical);
        scroll->SetHorizontal(c.horizontal);
        scroll->SetVertical(c.vertical);
        scroll->SetContentCenter({0, 0});
        Frame();
        in.TouchDown(0, {500, 400});
        for (int i = 1; i <= 3; ++i)
            in.NextFrame().TouchMove(0, {500.0f + 20 * i, 400.0f + 10 * i});
        Frame(4);
        EXPECT_EQ(scroll->TouchCount(), 1);
        ExpectNear(Position(), c.moved);
        in.TouchUp(0);
        Frame();
        EXPECT_EQ(scroll->TouchCount(), 0);
        // The last three frames' displacement, as a speed per second (one frame already spent).
        Vector2 v = scroll->Velocity();
        EXPECT_NEAR(v.x, c.moved.x * std::pow(0.1f, 1 / 60.0f), 0.01f);
        EXPECT_NEAR(v.y, c.moved.y * std::pow(0.1f, 1 / 60.0f), 0.01f);
        Vector2 released = Position();
        Wait(0.5);
        if (c.horizontal) {
            EXPECT_GT(Position().x, released.x);
        }
        if (c.vertical) {
            EXPECT_GT(Position().y, released.y);
        }
        Wait(3);
        EXPECT_EQ(scroll->Velocity().SqrMagnitude(), 0) << "coasting ends";
    }
}

TEST_F(MapViewTest, ATouchStopsTheCoastingAndOnlyAStillTouchIsATap) {
    in.TouchDown(0, {500, 400});
    for (int i = 1; i <= 3; ++i) in.NextFrame().TouchMove(0, {500.0f + 20 * i, 400});
    in.NextFrame().TouchUp(0);
    Frame(6);
    EXPECT_TRUE(taps.empty()) << "a released drag is no tap";
    ASSERT_GT(scroll->Velocity().x, 0);

    in.TouchDown(0, {300, 300});
    Frame();
    EXPECT_EQ(scroll->Velocity().SqrMagnitude(), 0);
    Vector2 held = Position();
    Frame(3);
    ExpectNear(Position(), held, 1e-4f);
    in.TouchUp(0);
    Frame();
    ASSERT_EQ(taps.size(), 1u);
    ExpectNear(taps[0], {300, 300});
}

TEST_F(MapViewTest, TwoFingersPinchOnlyWhenMovingApartOrTogether) {
    scroll->SetPinchZoomEnable(true);
    struct Case {
        const char* name;
        Vector2 deltaA, deltaB;  // A is the left finger, B the right one
        float scale;             // after the frame (from 1)
        Vector2 pan;             // when it is no pinch
    };
    const Case cases[] = {
        {"apart", {-10, 0}, {10, 0}, 1.1f, {}},
        {"together", {10, 0}, {-10, 0}, 0.9f, {}},
        {"same way: the larger move pans", {10, 0}, {4, 3}, 1, {10, 0}},
        {"one spreads, one closes", {0, 10}, {-2, -10}, 1, {-2, -10}},
        {"a finger under two pixels", {1, 1}, {-10, 0}, 1, {-10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroll->SetContentScale(1, false);
        scroll->SetContentCenter({0, 0});
        std::vector<Vector2> at = StartDrags({{400, 400}, {700, 400}});
        Vector2 before = Position();
        Vector2 a = at[0] + c.deltaA, b = at[1] + c.deltaB;
        Vector2 mid = (a + b) * 0.5f;
        Vector2 pinned = LocalUnder(mid);
        in.TouchMove(0, a).TouchMove(1, b);
        Frame();
        EXPECT_NEAR(scroll->ContentScale(), c.scale, 1e-5f);
        if (c.scale != 1) {
            ExpectNear(OnScreen(pinned), mid);
            EXPECT_EQ(scroll->PinchId().size(), 2u);
        } else {
            ExpectNear(Position() - before, c.pan);
            EXPECT_TRUE(scroll->PinchId().empty());
        }
        in.TouchUp(0).TouchUp(1);
        Frame();
        EXPECT_EQ(scroll->TouchCount(), 0);
        EXPECT_TRUE(scroll->PinchId().empty());
    }
}

TEST_F(MapViewTest, PinchAngleLimitIsInclusive) {
    scroll->SetPinchZoomEnable(true);
    // A moves (-10, 0), B moves (4, dy). With the first dy the angle, as computed, is exactly
    // 120 degrees (the cosine is exactly -0.5): a pinch. With the next float up it is a hair
    // below 120: the fingers pan instead.
    struct Case {
        float dy;
        bool pinch;
    };
    for (const Case& c : {Case{6.92820311f, true}, Case{6.92820406f, false}}) {
        SCOPED_TRACE(c.dy);
        scroll->SetContentScale(1, false);
        // Near y = 0 the finger positions hold the delta exactly.
        std::vector<Vector2> at = StartDrags({{380, 1}, {680, 1}});
        Vector2 before = Position();
        in.TouchMove(0, at[0] + Vector2(-10, 0)).TouchMove(1, at[1] + Vector2(4, c.dy));
        Frame();
        EXPECT_EQ(scroll->ContentScale() > 1, c.pinch);
        if (!c.pinch) ExpectNear(Position() - before, {-10, 0});
        in.TouchUp(0).TouchUp(1);
        Frame();
    }
}

TEST_F(MapViewTest, LiftingAPinchFingerGivesNoInertia) {
    scroll->SetPinchZoomEnable(true);
    std::vector<Vector2> at = StartDrags({{400, 400}, {700, 400}});
    for (int i = 1; i <= 3; ++i) {
        in.TouchMove(0, at[0] + Vector2(-10.0f * i, 0)).TouchMove(1, at[1] + Vector2(10.0f * i, 0));
        Frame();
    }
    ASSERT_GT(scroll->ContentScale(), 1.2f);
    // The second finger pans on alone before it lifts; it pinched, so it does not coast either.
    in.TouchUp(0);
    Frame();
    EXPECT_EQ(scroll->Velocity().SqrMagnitude(), 0);
    for (int i = 1; i <= 3; ++i) {
        in.TouchMove(1, at[1] + Vector2(30, 30.0f * i));
        Frame();
    }
    in.TouchUp(1);
    Frame();
    EXPECT_EQ(scroll->Velocity().SqrMagnitude(), 0);
    EXPECT_TRUE(scroll->PinchId().empty());

    // A finger that only panned coasts.
    StartDrags({{400, 400}});
    in.TouchMove(0, {440, 400});
    Frame();
    in.TouchUp(0);
    Frame();
    EXPECT_GT(scroll->Velocity().x, 0);
}

TEST_F(MapViewTest, PinchPastTheLimitStopsThereWithThePointFixed) {
    scroll->SetPinchZoomEnable(true);
    scroll->SetContentScale(3.9f, false);
    std::vector<Vector2> at = StartDrags({{400, 400}, {700, 400}});
    Vector2 a = at[0] + Vector2(-20, 0), b = at[1] + Vector2(20, 0);
    Vector2 mid = (a + b) * 0.5f;
    Vector2 pinned = LocalUnder(mid);
    in.TouchMove(0, a).TouchMove(1, b);
    Frame();
    EXPECT_FLOAT_EQ(scroll->ContentScale(), 4);
    ExpectNear(OnScreen(pinned), mid);
    Frame(10);
    EXPECT_FLOAT_EQ(scroll->ContentScale(), 4) << "no zoom animation after a pinch";
    EXPECT_FLOAT_EQ(scroll->TargetScale(), 4);
}

TEST_F(MapViewTest, DoubleTapZoomsFullyInOrOutAboutThePoint) {
    scroll->SetDoubleTapZoomEnable(true);
    struct Case {
        float scale;
        float target;
    };
    const Case cases[] = {{2.125f, 4}, {3, 0.25f}, {1, 4}};  // halfway zooms in
    const Vector2 tapAt{600, 450};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        scroll->SetContentScale(c.scale, false);
        scroll->SetContentCenter({0, 0});
        Frame();
        taps.clear();
        Vector2 pinned = LocalUnder(tapAt);
        DoubleTapAt(tapAt);
        EXPECT_EQ(taps.size(), 1u) << "the second tap is not a single tap";
        EXPECT_TRUE(scroll->DoubleTapFlag());
        EXPECT_FLOAT_EQ(scroll->TargetScale(), c.target);

        // A third quick tap does nothing at all.
        in.Tap(0, tapAt);
        Frame(2);
        EXPECT_EQ(taps.size(), 1u);
        EXPECT_FLOAT_EQ(scroll->TargetScale(), c.target);

        Wait(3);
        EXPECT_NEAR(scroll->ContentScale(), c.target, 1e-3f);
        // Zoomed out, the content is smaller than the view and the spring centres it.
        if (c.target > 1) {
            ExpectNear(OnScreen(pinned), tapAt, 0.05f);
        }
        Wait(1.1);  // the next case starts with a single tap
    }
}

TEST_F(MapViewTest, SecondTapsThatAreSingleTaps) {
    scroll->SetDoubleTapZoomEnable(true);
    const Vector2 at{600, 450};
    struct Case {
        const char* name;
        int finger;
        double wait;
        Vector2 offset;
    };
    const Case cases[] = {
        {"another finger", 1, 0, {}},
        {"after the interval", 0, 1.1, {}},
        {"farther than the distance", 0, 0, {33, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wait(1.1);
        taps.clear();
        in.Tap(0, at);
        Frame(2);
        Wait(c.wait);
        in.Tap(c.finger, at + c.offset);
        Frame(2);
        EXPECT_EQ(taps.size(), 2u);
        EXPECT_FALSE(scroll->DoubleTapFlag());
        EXPECT_FLOAT_EQ(scroll->TargetScale(), 1);
    }
}

TEST_F(MapViewTest, TapWithoutDoubleTapWaitsOutTheInterval) {
    std::vector<Vector2> late;
    scroll->OnTapWithoutDoubleTap().Subscribe([&](Vector2 p) { late.push_back(p); }).AddTo(subs);
    const Vector2 at{600, 450};
    in.Tap(0, at);
    Frame(2);
    Wait(0.9);
    EXPECT_TRUE(late.empty());
    Wait(0.2);
    ASSERT_EQ(late.size(), 1u);
    ExpectNear(late[0], at);

    DoubleTapAt(at);
    Wait(1.2);
    EXPECT_EQ(late.size(), 1u) << "the first tap of a double tap is held back";

    Wait(1.1);
    in.Tap(0, at);
    Frame(2);
    view->SetActive(false);
    Wait(1.2);
    EXPECT_EQ(late.size(), 1u) << "the view's node went inactive meanwhile";
}

TEST_F(MapViewTest, ContentOutOfBoundsSpringsBack) {
    struct Case {
        bool expand;
        Vector2 size;
        Vector2 start;
        Vector2 end;
    };
    const Case cases[] = {
        {false, {400, 400}, {300, -200}, {0, 0}},         // smaller than the view: centred
        {true, {400, 400}, {300, -200}, {200, -200}},     // edges may reach the centre
        {false, {2000, 2000}, {600, 0}, {460, 0}},        // just covers the view
        {false, {2000, 2000}, {100, -200}, {100, -200}},  // in bounds: stays
    };
    // One critically damped step from rest (smoothing time 0.1 s, a 60th of a second) leaves
    // this fraction of the way to go. Each frame's step starts again from the coasting velocity
    // (none here), so after n frames the fraction is left^n: a spring that kept its own
    // velocity would be far closer by then.
    const float x = 2 / 0.1f / 60;
    const float left = (1 + x) / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.x);
        scroll->SetExpandSize(c.expand);
        scroll->SetContentSize(c.size);
        content->SetAnchoredPosition(c.start);
        Frame();
        ExpectNear(Position() - c.end, (c.start - c.end) * left);
        Frame(9);
        ExpectNear(Position() - c.end, (c.start - c.end) * std::pow(left, 10.0f), 0.05f);
        Wait(3);
        ExpectNear(Position(), c.end, 0.5f);
    }
}

TEST_F(MapViewTest, NotInteractableStillReportsTapsAndSettles) {
    scroll->SetInteractable(false);
    scroll->SetPinchZoomEnable(true);
    scroll->SetDoubleTapZoomEnable(true);
    std::vector<Vector2> at = StartDrags({{400, 400}, {700, 400}});
    in.TouchMove(0, at[0] + Vector2(-20, 0)).TouchMove(1, at[1] + Vector2(20, 0));
    Frame();
    in.TouchUp(0).TouchUp(1);
    Frame();
    ExpectNear(Position(), {0, 0});
    EXPECT_FLOAT_EQ(scroll->ContentScale(), 1);

    DoubleTapAt({600, 450});
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_FLOAT_EQ(scroll->TargetScale(), 1);

    // Coasting still runs: in bounds, so no spring moves it. Each frame slows the velocity by
    // DecelerationRate^dt, then moves by it, until it drops under the stop threshold.
    content->SetAnchoredPosition({0, 0});
    scroll->SetVelocity({100, 0});
    float coasted = 0;
    for (float v = 100;;) {
        v *= std::pow(0.1f, 1 / 60.0f);
        if (v * v < 0.1f) break;
        coasted += v / 60;
    }
    Wait(4);
    ExpectNear(Position(), {coasted, 0}, 0.5f);
    ASSERT_GT(coasted, 40);
    // And so does the spring.
    content->SetAnchoredPosition({600, 0});
    Wait(4);
    ExpectNear(Position(), {460, 0}, 0.5f);
}

TEST_F(MapViewTest, CodeSetsScaleAndCentre) {
    std::vector<float> scales;
    scroll->OnChangeContentScale().Subscribe([&](float s) { scales.push_back(s); }).AddTo(subs);
    EXPECT_EQ(scales, std::vector<float>{1});

    scroll->SetContentScale(2, false);
    scroll->SetContentCenter({100, 50});
    ExpectNear(scroll->ContentPosition(), {-200, -100});
    scroll->SetContentCenter({100, 50}, true);
    ExpectNear(scroll->ContentPosition(), {-100, -50});
    Frame(3);
    EXPECT_EQ(scales, (std::vector<float>{1, 2})) << "polled once a frame, changes only";
    EXPECT_FLOAT_EQ(scroll->ContentScale(), 2) << "no animation";

    // With animation the scale goes back toward the kept target.
    scroll->SetContentScale(3, true);
    EXPECT_FLOAT_EQ(scroll->ContentScale(), 3);
    Frame();
    // A ScaleRate of 0.01 leaves that fraction of the difference after one second.
    EXPECT_NEAR(scroll->ContentScale(), 3 - (1 - std::pow(0.01f, 1 / 60.0f)), 1e-5f);
    Wait(3);
    EXPECT_NEAR(scroll->ContentScale(), 2, 1e-3f);

    // The animated centre is clamped to the bounds ((2000 * 2 - 1080) / 2 = 1460 across) and
    // replaces a running tween on the content.
    scroll->SetContentCenter({0, 0}, false, 5, tween::Ease::Linear);
    scroll->SetContentCenter({-1000, 10}, false, 0.5f, tween::Ease::Linear);
    Wait(0.6);
    ExpectNear(scroll->ContentPosition(), {1460, -20}, 0.5f);
}

TEST_F(MapViewTest, AMousePointerIsNoPinchFinger) {
    scroll->SetPinchZoomEnable(true);
    in.MouseDown(0, {400, 400});
    in.TouchDown(0, {700, 400});
    Frame();
    in.MouseMove({420, 400}).TouchMove(0, {720, 400});
    Frame();
    ASSERT_EQ(scroll->TouchCount(), 2) << "both drag the view";
    // Moving apart as a pinch would: the mouse does not count, so the finger pans alone.
    in.MouseMove({400, 400}).TouchMove(0, {750, 400});
    Frame();
    EXPECT_FLOAT_EQ(scroll->ContentScale(), 1);
    EXPECT_TRUE(scroll->PinchId().empty());
    in.MouseUp(0, {400, 400}).TouchUp(0);
    Frame();
}

TEST_F(MapViewTest, EnablingForgetsTheZoomTargetAndTheLastTap) {
    scroll->SetDoubleTapZoomEnable(true);
    // A double tap leaves a zoom on its way to the largest scale; something else sets the
    // scale while the view is off. Enabled again, the view keeps that scale.
    DoubleTapAt({540, 400});
    ASSERT_FLOAT_EQ(scroll->TargetScale(), 4);
    scroll->SetEnabled(false);
    content->SetLocalScale({1.5f, 1.5f, 1});
    scroll->SetEnabled(true);
    Wait(1);
    EXPECT_FLOAT_EQ(scroll->ContentScale(), 1.5f);
    EXPECT_FLOAT_EQ(scroll->TargetScale(), 1.5f);

    // A tap before and one after the view was off are two taps, not a double tap.
    taps.clear();
    in.Tap(0, {540, 400});
    Frame(2);
    scroll->SetEnabled(false);
    scroll->SetEnabled(true);
    in.Tap(0, {540, 400});
    Frame(2);
    EXPECT_EQ(taps.size(), 2u);
    EXPECT_FLOAT_EQ(scroll->TargetScale(), 1.5f);
}

TEST_F(MapViewTest, DisablingDropsTheDraggingPointers) {
    StartDrags({{400, 400}, {700, 400}});
    EXPECT_EQ(scroll->TouchCount(), 2);
    scroll->SetEnabled(false);
    EXPECT_EQ(scroll->TouchCount(), 0);
    scroll->SetEnabled(true);
    in.TouchMove(0, {460, 400});
    Frame();
    EXPECT_EQ(scroll->TouchCount(), 0);
    in.TouchUp(0).TouchUp(1);
    Frame();
    EXPECT_EQ(scroll->TouchCount(), 0);
}

}  // namespace
}  // namespace game_test
