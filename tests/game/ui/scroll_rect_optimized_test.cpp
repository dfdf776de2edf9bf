#include "game/ui/scroll_rect_optimized.h"

#include "engine/ui/image.h"
#include "tests/support/scene_fixture.h"

namespace {

using namespace engine;
using game::ScrollRectOptimized;

// A horizontal list 1080 x 300 across the bottom of the screen, content 4000 wide.
class OptimizedTest : public engine::testing::SceneTest {
  protected:
    OptimizedTest() {
        Node* canvas = AddCanvas();
        Node* view = canvas->CreateChild("View");
        view->GetRectTransform()->SetSizeDelta({1080, 300});
        view->GetRectTransform()->SetPosition({540, 150, 0});
        view->AddComponent<UiImage>();
        Node* c = view->CreateChild("Content");
        content = c->GetRectTransform();
        content->SetAnchorMin({0, 0.5f});
        content->SetAnchorMax({0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({4000, 300});
        scroll = view->AddComponent<ScrollRectOptimized>();
        scroll->SetContent(content);
        scroll->SetVertical(false);
        scroll->SetInertia(false);
        content->SetAnchoredPosition({-1000, 0});
        Frame();
    }
    float X() const { return content->AnchoredPosition().x; }
    // Down, then moves of -40 px in frames of their own so the drag starts.
    void Start(int finger, float x) {
        in.TouchDown(finger, {x, 150});
        Frame();
        for (int i = 1; i <= 3; ++i) {
            in.TouchMove(finger, {x - 40.0f * i, 150});
            Frame();
        }
    }
    RectTransform* content = nullptr;
    ScrollRectOptimized* scroll = nullptr;
};

TEST_F(OptimizedTest, TheLatestFingerScrollsAndTheDragPassesBetweenFingers) {
    Start(0, 800);
    const float afterFirst = X();
    EXPECT_LT(afterFirst, -1000);
    Start(1, 400);  // the second finger takes over
    const float afterSecond = X();
    in.TouchMove(0, {200, 150});  // the first finger no longer scrolls
    Frame();
    EXPECT_FLOAT_EQ(X(), afterSecond);

    in.TouchUp(0);
    Frame();
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_EQ(scroll->DragEventData().size(), 1u);
    const float atRelease = X();
    in.TouchMove(1, {240, 150});  // starts a new drag from where the finger is
    Frame();
    in.TouchMove(1, {200, 150});
    Frame();
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_NEAR(X(), atRelease - 40, 1);  // no jump: only the movement since it took over
    in.TouchUp(1);
    Frame();
}

TEST_F(OptimizedTest, EndingADragFlingsWithTheLastThreeFramesMovement) {
    scroll->SetInertia(true);
    scroll->SetScrollSensitivity(10);
    Start(0, 800);
    const Vector2 moved = scroll->PosOld()[0] - scroll->PosOld()[3];
    in.TouchUp(0);
    Frame();
    EXPECT_LT(moved.x, 0);
    EXPECT_LT(X(), scroll->PosOld()[1].x + 1);  // still moving left after the release
    EXPECT_LT(scroll->Velocity().x, 0);
}

TEST_F(OptimizedTest, DragCancelStopsFollowingUntilANewDragBegins) {
    Start(0, 800);
    scroll->DragCancel();
    const float at = X();
    in.TouchMove(0, {500, 150});
    Frame(2);
    EXPECT_FLOAT_EQ(X(), at);
    in.TouchUp(0);
    Frame(2);
    EXPECT_FLOAT_EQ(X(), at);  // and no fling either
    Start(0, 800);
    EXPECT_LT(X(), at);
}

}  // namespace
