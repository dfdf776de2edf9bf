#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/controls_fixture.h"

namespace uitest {
namespace {

// A 200 x 100 view at (100, 100) on the screen holding a 600 x 100 content whose top-left
// corner starts at the view's top-left corner: 400 units of horizontal scrolling.
class ScrollRectTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        view = MakeRect(root, "View", {100, 100, 200, 100});
        content = view->CreateChild("Content");
        RectTransform* c = content->GetRectTransform();
        c->SetAnchorMin({0, 1});
        c->SetAnchorMax({0, 1});
        c->SetPivot({0, 1});
        c->SetSizeDelta({600, 100});
        c->SetAnchoredPosition({0, 0});
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetContent(c);
        scroll->SetVertical(false);
    }

    float ContentX() const { return content->GetRectTransform()->AnchoredPosition().x; }

    PointerEventData Press(Vector2 at) {
        PointerEventData d;
        d.position = at;
        d.pressPosition = at;
        scroll->OnInitializePotentialDrag(d);
        scroll->OnBeginDrag(d);
        return d;
    }
    void MoveTo(PointerEventData& d, Vector2 at) {
        d.delta = at - d.position;
        d.position = at;
        scroll->OnDrag(d);
    }

    Node* view = nullptr;
    Node* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, DragMovesContentByPointerDeltaSinceDragStart) {
    PointerEventData d = Press({250, 150});
    MoveTo(d, {230, 150});
    EXPECT_FLOAT_EQ(ContentX(), -20);
    // Measured from the start, not accumulated per event: skipped events lose nothing.
    MoveTo(d, {130, 170});
    EXPECT_FLOAT_EQ(ContentX(), -120);
    EXPECT_FLOAT_EQ(content->GetRectTransform()->AnchoredPosition().y, 0);  // not vertical
    EXPECT_TRUE(scroll->Dragging());
    scroll->OnEndDrag(d);
    EXPECT_FALSE(scroll->Dragging());
}

TEST_F(ScrollRectTest, DragIgnoredWithoutBeginOrForOtherButtons) {
    PointerEventData d;
    d.position = {250, 150};
    MoveTo(d, {200, 150});
    EXPECT_FLOAT_EQ(ContentX(), 0);
    PointerEventData right;
    right.button = PointerEventData::Button::Right;
    right.position = {250, 150};
    scroll->OnBeginDrag(right);
    right.position = {200, 150};
    scroll->OnDrag(right);
    EXPECT_FLOAT_EQ(ContentX(), 0);
}

TEST_F(ScrollRectTest, ElasticOvershootResistsThenSpringsBack) {
    PointerEventData d = Press({150, 150});
    MoveTo(d, {250, 150});  // 100 past the left edge
    float over = ContentX();
    EXPECT_GT(over, 0);
    EXPECT_LT(over, 100);  // rubber band: less than the finger
    MoveTo(d, {350, 150});
    EXPECT_GT(ContentX(), over);
    EXPECT_LT(ContentX() - over, 100);  // resistance grows
    scroll->OnEndDrag(d);
    float last = ContentX();
    for (int i = 0; i < 120; ++i) {
        Step();
        EXPECT_LE(ContentX(), last + 1e-4f);  // monotonic return, no bounce past the edge
        EXPECT_GE(ContentX(), -1e-3f);
        last = ContentX();
    }
    EXPECT_NEAR(ContentX(), 0, 0.01f);
}

TEST_F(ScrollRectTest, InertiaCoastsAfterReleaseAndDecays) {
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    PointerEventData d = Press({290, 150});
    for (int i = 1; i <= 10; ++i) {
        MoveTo(d, {290.0f - 6 * i, 150});
        Step();
    }
    EXPECT_LT(scroll->Velocity().x, -100);  // ~ -360 units per second measured while dragging
    scroll->OnEndDrag(d);
    float released = ContentX();
    std::vector<float> speeds;
    for (int i = 0; i < 30; ++i) {
        Step();
        speeds.push_back(-scroll->Velocity().x);
    }
    EXPECT_LT(ContentX(), released - 20);                         // kept moving left
    EXPECT_TRUE(std::is_sorted(speeds.rbegin(), speeds.rend()));  // slowing down
    for (int i = 0; i < 600 && scroll->Velocity().x != 0; ++i) Step();
    EXPECT_EQ(scroll->Velocity().x, 0);
    float rest = ContentX();
    Step();
    EXPECT_FLOAT_EQ(ContentX(), rest);
}

TEST_F(ScrollRectTest, ClampedNeverLeavesBounds) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    PointerEventData d = Press({150, 150});
    MoveTo(d, {290, 150});
    EXPECT_FLOAT_EQ(ContentX(), 0);
    MoveTo(d, {-600, 150});
    EXPECT_FLOAT_EQ(ContentX(), -400);
    scroll->OnEndDrag(d);
    scroll->SetHorizontalNormalizedPosition(0);
    // A fling toward the far edge stops there.
    d = Press({290, 150});
    for (int i = 1; i <= 5; ++i) {
        MoveTo(d, {290.0f - 40 * i, 150});
        Step();
        EXPECT_GE(ContentX(), -400.001f);
    }
    scroll->OnEndDrag(d);
    for (int i = 0; i < 120; ++i) {
        Step();
        EXPECT_GE(ContentX(), -400.001f);
        EXPECT_LE(ContentX(), 0.001f);
    }
    EXPECT_NEAR(ContentX(), -400, 0.01f);
}

TEST_F(ScrollRectTest, NormalizedPositionRoundTripsAndEmits) {
    std::vector<Vector2> seen;
    auto sub = scroll->OnValueChanged().Subscribe([&](const Vector2& v) { seen.push_back(v); });
    Step();
    seen.clear();

    struct Case {
        float normalized;
        float contentX;
    };
    for (Case c : {Case{0.5f, -200}, Case{1, -400}, Case{0, 0}, Case{0.25f, -100}}) {
        scroll->SetHorizontalNormalizedPosition(c.normalized);
        EXPECT_NEAR(ContentX(), c.contentX, 1e-3f) << c.normalized;
        EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), c.normalized, 1e-5f);
    }
    Step();
    ASSERT_EQ(seen.size(), 1u);  // once per frame, with the final position
    EXPECT_NEAR(seen[0].x, 0.25f, 1e-5f);
    Step();
    EXPECT_EQ(seen.size(), 1u);  // nothing moved

    // Content no wider than the view: 0 or 1 by the side it overhangs.
    content->GetRectTransform()->SetSizeDelta({150, 100});
    content->GetRectTransform()->SetAnchoredPosition({0, 0});
    EXPECT_EQ(scroll->HorizontalNormalizedPosition(), 0);
    sub.Dispose();
}

TEST_F(ScrollRectTest, VerticalNormalizedPositionIsOneAtTheTop) {
    RectTransform* c = content->GetRectTransform();
    c->SetSizeDelta({200, 500});
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-5f);  // top edges together
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(c->AnchoredPosition().y, 400, 1e-3f);  // content moved up: bottom shown
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(c->AnchoredPosition().y, 200, 1e-3f);
}

TEST_F(ScrollRectTest, StopMovementAndSettersCancelCoasting) {
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    scroll->SetVelocity({-500, 0});
    Step();
    EXPECT_LT(ContentX(), 0);
    scroll->StopMovement();
    float x = ContentX();
    Step();
    EXPECT_FLOAT_EQ(ContentX(), x);
    // A press (before any drag) also stops a fling.
    scroll->SetVelocity({-500, 0});
    PointerEventData d;
    scroll->OnInitializePotentialDrag(d);
    EXPECT_EQ(scroll->Velocity().x, 0);
}

TEST_F(ScrollRectTest, WheelScrollsOnTheScrollingAxis) {
    PointerEventData d;
    d.scrollDelta = {0, -30};  // wheel toward the user
    scroll->OnScroll(d);
    // A horizontal-only view takes the wheel's y as x.
    EXPECT_FLOAT_EQ(ContentX(), 30);
}

TEST_F(ScrollRectTest, ViewportDefaultsToOwnRectangle) {
    EXPECT_EQ(scroll->ViewRect(), view->GetRectTransform());
    Node* other = MakeRect(view, "Mask", {0, 0, 100, 100});
    scroll->SetViewport(other->GetRectTransform());
    EXPECT_EQ(scroll->ViewRect(), other->GetRectTransform());
}

// Hands the drag to the newest finger, the way the game's multi-finger views do it: only the
// last pointer scrolls, and when an earlier one ends the drag, the next move begins again.
class LatestFingerScroll : public ScrollRect {
  public:
    void OnBeginDrag(PointerEventData& data) override {
        ScrollRect::OnBeginDrag(data);
        fingers.push_back(&data);
    }
    void OnDrag(PointerEventData& data) override {
        if (fingers.empty() || fingers.back() != &data) return;
        if (!dragging_) ScrollRect::OnBeginDrag(data);
        ScrollRect::OnDrag(data);
    }
    void OnEndDrag(PointerEventData& data) override {
        fingers.erase(std::remove(fingers.begin(), fingers.end(), &data), fingers.end());
        ScrollRect::OnEndDrag(data);
        velocity_ = {-1000, 0};
    }
    Vector2 StartCursor() const { return pointerStartLocalCursor_; }
    std::vector<PointerEventData*> fingers;
};

TEST_F(ScrollRectTest, SubclassCanHandTheDragFromFingerToFinger) {
    Object::DestroyImmediate(scroll);
    auto* multi = view->AddComponent<LatestFingerScroll>();
    multi->SetContent(content->GetRectTransform());
    multi->SetVertical(false);

    PointerEventData a, b;
    a.pointerId = 0;
    b.pointerId = 1;
    a.position = {280, 150};
    multi->OnBeginDrag(a);
    a.position = {260, 150};
    multi->OnDrag(a);
    EXPECT_FLOAT_EQ(ContentX(), -20);

    b.position = {200, 150};
    multi->OnBeginDrag(b);  // the second finger restarts from where the content is
    a.position = {100, 150};
    multi->OnDrag(a);  // no longer the scrolling finger
    EXPECT_FLOAT_EQ(ContentX(), -20);
    b.position = {190, 150};
    multi->OnDrag(b);
    EXPECT_FLOAT_EQ(ContentX(), -30);

    multi->OnEndDrag(a);  // lifting the first ends the drag with a fling
    EXPECT_FALSE(multi->Dragging());
    EXPECT_EQ(multi->Velocity().x, -1000);
    b.position = {180, 150};
    multi->OnDrag(b);  // begins again from this finger: no jump
    EXPECT_TRUE(multi->Dragging());
    EXPECT_FLOAT_EQ(ContentX(), -30);
    EXPECT_NEAR(multi->StartCursor().x, 80, 1e-3f);
    b.position = {170, 150};
    multi->OnDrag(b);
    EXPECT_FLOAT_EQ(ContentX(), -40);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {
// An idle loop runs frames only when asked: a list that is still coasting or springing back
// must keep asking, and stop once it rests.
TEST_F(ScrollRectTest, CoastingAndSpringingBackKeepFramesComing) {
    for (bool overshoot : {false, true}) {
        PointerEventData d = Press({250, 150});
        for (int i = 1; i <= 10; ++i) {
            MoveTo(d, {250.0f + (overshoot ? 10 : -6) * i, 150});
            Step();
        }
        scroll->OnEndDrag(d);
        Step();  // the frame of the release
        int frames = 0;
        for (; frames < 600 && engine.NeedsFrame(); ++frames) Step();
        EXPECT_GT(frames, 10) << (overshoot ? "springing back" : "coasting");
        EXPECT_LT(frames, 600) << "comes to rest";
        EXPECT_EQ(scroll->Velocity().x, 0);
        if (overshoot) {
            EXPECT_NEAR(ContentX(), 0, 0.5f);
        }
    }
}
}  // namespace
}  // namespace uitest
