/*
 * Checks the state that Input reports when polled after a frame: touches, mouse, keys, text, wheel
 * and window events. No nodes or handlers are involved. Events are queued on `in`, and Frame()
 * takes them up to the next frame mark or up to an event that has to wait. Phases, deltas and
 * presses hold for one frame, so a test reads them before it runs another.
 */
#include <stdexcept>

#include "engine/platform/application.h"
#include "tests/engine/input/input_fixture.h"

namespace input_test {
namespace {

using StateTest = InputTest;

TEST_F(StateTest, TouchPhasesAcrossFrames) {
    // Id 3 keeps the finger id apart from the index in the touch list, which is 0 here.
    in.TouchDown(3, {10, 20}).NextFrame();
    in.NextFrame();  // a frame without events
    // From {10, 20} the moves add {5, -2} and {15, 22}, which gives the delta {20, 20} in the
    // table.
    in.TouchMove(3, {15, 18}).TouchMove(3, {30, 40}).NextFrame();
    in.TouchUp(3, {30, 40});

    struct Expect {
        TouchPhase phase;
        Vector2 position, delta;
        bool held, released;
    };
    const Expect frames[] = {
        {TouchPhase::Began, {10, 20}, {0, 0}, true, false},
        {TouchPhase::Stationary, {10, 20}, {0, 0}, true, false},
        {TouchPhase::Moved, {30, 40}, {20, 20}, true, false},  // moves of a frame add up
        {TouchPhase::Ended, {30, 40}, {0, 0}, false, true},
    };
    // One frame per row. The ended touch is still in the list for its last frame, with held
    // already false and released true.
    for (const Expect& e : frames) {
        Frame();
        ASSERT_EQ(Input::TouchCount(), 1);
        const Touch& t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, e.phase);
        EXPECT_EQ(t.position, e.position);
        EXPECT_EQ(t.deltaPosition, e.delta);
        EXPECT_EQ(Input::IsPointerHeld(3), e.held);
        EXPECT_EQ(Input::IsPointerReleased(3), e.released);
        EXPECT_EQ(Input::GetPointerPosition(3), e.position);
    }
    // A frame later the finger is unknown: no touch, neither held nor released, and the zero
    // position.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::IsPointerHeld(3));
    EXPECT_FALSE(Input::IsPointerReleased(3));
    EXPECT_EQ(Input::GetPointerPosition(3), Vector2(0, 0));
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

// Everything queued at once: each second change of a finger, button or key waits a frame, so
// the press and the release are both seen, and a move waits for its press to be reported.
TEST_F(StateTest, SecondChangeInAFrameWaitsForTheNext) {
    // The queue keeps its order, so an event that waits holds back those behind it. Frame 1 takes
    // the finger's press; frame 2 its move, its release and the mouse press; frame 3 the mouse
    // release and the key press; frame 4 the key release.
    in.TouchDown(0, {5, 5}).TouchMove(0, {50, 5}).TouchUp(0, {50, 5});
    in.MouseDown(0, {1, 1}).MouseUp(0, {1, 1});
    in.KeyDown(KeyCode::Space).KeyUp(KeyCode::Space);

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(5, 5));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));  // queued behind the finger's move

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // A move and a release may share a frame, so the last step of 50 - 5 = 45 is not lost.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(45, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));

    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(input.QueuedEventCount(), 0u);
}

TEST_F(StateTest, QueuedEventsKeepFramesComing) {
    Frame();  // the first frame is always requested
    EXPECT_FALSE(engine.NeedsFrame());
    in.KeyDown(KeyCode::A).KeyUp(KeyCode::A);
    EXPECT_TRUE(engine.NeedsFrame());
    Frame();
    EXPECT_TRUE(engine.NeedsFrame()) << "the release still waits";
    Frame();
    EXPECT_FALSE(engine.NeedsFrame());
}

TEST_F(StateTest, FingersAreSeparate) {
    in.TouchDown(0, {1, 1}).TouchDown(1, {2, 2}).NextFrame();
    in.TouchUp(0, {1, 1}).TouchMove(1, {4, 2});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_TRUE(Input::AnyPointerPressedThisFrame());
    Frame();
    // FindTouch() takes a finger id while GetTouch() takes an index: once finger 0 is gone, finger
    // 1 is at index 0.
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Moved);
    EXPECT_FALSE(Input::AnyPointerPressedThisFrame());
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::AnyPointerDown());
}

TEST_F(StateTest, MouseButtonsAndPointerIds) {
    // Button 1 and the pointer id kMouseRight name the same button, so both ways of asking have to
    // agree.
    in.MouseDown(1, {7, 8}).NextFrame().MouseMove({9, 10}).NextFrame().MouseUp(1, {9, 10});

    Frame();
    EXPECT_TRUE(Input::MousePresent());
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::IsPointerHeld(kMouseRight));
    EXPECT_FALSE(Input::IsPointerHeld(kMouseLeft));
    EXPECT_FALSE(Input::IsPointerHeld(-4)) << "names no button";
    EXPECT_EQ(Input::GetPointerPosition(-4), Vector2(7, 8)) << "other negative ids: the mouse";

    Frame();
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::MouseDelta(), Vector2(2, 2));
    EXPECT_EQ(Input::GetPointerPosition(kMouseRight), Vector2(9, 10));

    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_TRUE(Input::IsPointerReleased(kMouseRight));
    EXPECT_FALSE(Input::AnyPointerDown());
    Frame();
    EXPECT_FALSE(Input::IsPointerReleased(kMouseRight));

    in.MouseLeave();
    Frame();
    EXPECT_FALSE(Input::MousePresent());
}

TEST_F(StateTest, KeysTextAndWheel) {
    // Text and wheel steps of one frame add up: the pieces are joined, and 1 + 2 = 3. Both are
    // empty again in the next frame, while the key stays held.
    in.KeyDown(KeyCode::Escape).Text("a").Text("\xC3\xA9").Wheel({0, 1}).Wheel({0, 2});
    in.NextFrame();
    in.KeyDown(KeyCode::Escape, /*repeat=*/true);

    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::AnyKeyDown());
    EXPECT_EQ(Input::InputString(), "a\xC3\xA9");
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 3));

    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "a repeat is no new press";
    EXPECT_TRUE(Input::GetKeyRepeat(KeyCode::Escape));
    EXPECT_TRUE(Input::AnyKey());
    EXPECT_EQ(Input::InputString(), "");
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 0));

    in.KeyUp(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::AnyKey());
    EXPECT_FALSE(Input::GetKeyRepeat(KeyCode::Escape));
}

TEST_F(StateTest, WindowEvents) {
    in.TouchDown(0, {1, 1}).NextFrame();
    in.Resize(640, 480).FocusLost();
    // The first frame takes the press; the second has the new size and the loss of focus, which
    // ends the touch.
    Frame(2);
    EXPECT_EQ(Screen::Width(), 640);
    EXPECT_EQ(Screen::Height(), 480);
    EXPECT_TRUE(engine.Paused());
    EXPECT_TRUE(Application::IsPaused()) << "the platform hears of the background too";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled)
        << "no finger survives the background";

    in.FocusGained();
    Frame();
    EXPECT_FALSE(engine.Paused());
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_FALSE(engine.QuitRequested());
    in.Quit();
    Frame();
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(StateTest, DragGestureMovesOncePerFrame) {
    in.Drag(0, {0, 0}, {30, 0}, 3);
    std::vector<float> xs;
    std::vector<TouchPhase> phases;
    // The queue runs empty one frame before the touch is gone, hence the second condition. The
    // frame after Ended has no touch, and the break keeps GetTouch(0) from throwing.
    while (input.QueuedEventCount() > 0 || Input::TouchCount() > 0) {
        Frame();
        if (Input::TouchCount() == 0) break;
        xs.push_back(Input::GetTouch(0).position.x);
        phases.push_back(Input::GetTouch(0).phase);
    }
    // The press at 0, three moves of 30 / 3 = 10, then the release where the last move ended.
    EXPECT_EQ(xs, (std::vector<float>{0, 10, 20, 30, 30}));
    EXPECT_EQ(phases.front(), TouchPhase::Began);
    EXPECT_EQ(phases.back(), TouchPhase::Ended);
}

TEST(KeyCodeNames, RoundTrip) {
    for (int i = 0; i < kKeyCodeCount; ++i) {
        auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
    // The name is also found in lower case, and an unknown one gives None rather than an error.
    EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("NoSuchKey"), KeyCode::None);
}

}  // namespace
}  // namespace input_test
