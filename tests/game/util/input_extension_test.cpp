/*
 * Checks polling of fingers and mouse buttons through a single integer id, first on the static
 * input state and then through the whole UI frame loop. Ids from 0 up are fingers, and negative
 * ids are mouse buttons. The first tests start a frame, apply events and query the state, since a
 * release is visible just in the frame where it happens. The last test feeds injected gestures to
 * a component that takes its id from the event system and polls it in Update, which proves that
 * both sides number pointers alike.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/event_handlers.h"
#include "engine/input/input.h"
#include "game/util/input_extension.h"
#include "tests/game/ui/game_ui_fixture.h"

using engine::Input;
using engine::InputEvent;
using engine::InputEventType;
using engine::Vector2;
using game::InputExtension;

namespace {

InputEvent Touch(InputEventType type, int finger, Vector2 at) {
    InputEvent e;
    e.type = type;
    e.id = finger;
    e.position = at;
    return e;
}

// Carries a button number and leaves the finger id at its default, as the two kinds of event are
// told apart by type.
InputEvent Mouse(InputEventType type, int button, Vector2 at) {
    InputEvent e;
    e.type = type;
    e.button = button;
    e.position = at;
    return e;
}

class InputExtensionTest : public ::testing::Test {
  protected:
    // Input state is static, so it is cleared on both sides of a test to keep held fingers from
    // leaking in or out.
    void SetUp() override { Input::ResetForTests(); }
    void TearDown() override { Input::ResetForTests(); }
    // Ends the previous frame's release state, so it has to come before the events of the next
    // step are applied.
    void Frame() { Input::BeginFrame(); }
};

TEST_F(InputExtensionTest, FingerLifeCycle) {
    Frame();
    Input::Apply(Touch(InputEventType::TouchDown, 3, {10, 20}));
    EXPECT_TRUE(InputExtension::IsTouch(3));
    EXPECT_FALSE(InputExtension::IsTouchUp(3));
    EXPECT_EQ(InputExtension::GetPosition(3), Vector2(10, 20));
    EXPECT_FALSE(InputExtension::IsTouch(4));
    // An unknown finger reads as the origin, so a position of (0, 0) alone does not tell whether
    // the finger exists. Callers have to ask IsTouch or IsTouchUp as well.
    EXPECT_EQ(InputExtension::GetPosition(4), Vector2(0, 0));

    Frame();
    Input::Apply(Touch(InputEventType::TouchMove, 3, {15, 25}));
    EXPECT_TRUE(InputExtension::IsTouch(3));
    EXPECT_EQ(InputExtension::GetPosition(3), Vector2(15, 25));

    Frame();
    // In the release frame the finger is no longer held but is reported as up; the two states do
    // not overlap.
    Input::Apply(Touch(InputEventType::TouchUp, 3, {15, 25}));
    EXPECT_FALSE(InputExtension::IsTouch(3));
    EXPECT_TRUE(InputExtension::IsTouchUp(3));

    // The finger is gone the frame after: no position any more.
    Frame();
    EXPECT_FALSE(InputExtension::IsTouch(3));
    EXPECT_FALSE(InputExtension::IsTouchUp(3));
    EXPECT_EQ(InputExtension::GetPosition(3), Vector2(0, 0));
}

TEST_F(InputExtensionTest, CancelledTouchCountsAsReleased) {
    Frame();
    Input::Apply(Touch(InputEventType::TouchDown, 0, {1, 1}));
    Frame();
    // A cancel reports up like a normal release, so code that waits for IsTouchUp to end a drag
    // does not hang on to the finger.
    Input::Apply(Touch(InputEventType::TouchCancel, 0, {1, 1}));
    EXPECT_FALSE(InputExtension::IsTouch(0));
    EXPECT_TRUE(InputExtension::IsTouchUp(0));
}

TEST_F(InputExtensionTest, MouseButtonsByNegativeIds) {
    Frame();
    Input::Apply(Mouse(InputEventType::MouseMove, 0, {40, 50}));
    // The id is -1 minus the button number: button 0 is -1 and button 1 is -2.
    Input::Apply(Mouse(InputEventType::MouseDown, 1, {40, 50}));  // right button: id -2
    EXPECT_TRUE(InputExtension::IsTouch(-2));
    EXPECT_FALSE(InputExtension::IsTouch(-1));
    EXPECT_EQ(InputExtension::GetPosition(-2), Vector2(40, 50));
    // An id naming no button is never down, but still reads the mouse position.
    EXPECT_FALSE(InputExtension::IsTouch(-4));
    EXPECT_FALSE(InputExtension::IsTouchUp(-4));
    EXPECT_EQ(InputExtension::GetPosition(-4), Vector2(40, 50));

    Frame();
    Input::Apply(Mouse(InputEventType::MouseUp, 1, {40, 50}));
    EXPECT_FALSE(InputExtension::IsTouch(-2));
    EXPECT_TRUE(InputExtension::IsTouchUp(-2));
    Frame();
    EXPECT_FALSE(InputExtension::IsTouchUp(-2));
}

}  // namespace

namespace {

// Follows the pointer that pressed it, as a dragged piece does: the id comes from the UI event
// system, the polling from InputExtension in Update.
class PressFollower : public engine::Component, public engine::IPointerDownHandler {
  public:
    std::vector<std::string> log;

    // Keeps the event system's id unchanged, so Update can hand it straight to the polling calls.
    void OnPointerDown(engine::PointerEventData& data) override {
        pointer_ = data.pointerId;
        log.push_back("down " + std::to_string(*pointer_));
    }

  protected:
    void Update() override {
        // Without a press there is nothing to follow, and no line is logged.
        if (!pointer_) return;
        const Vector2 at = InputExtension::GetPosition(*pointer_);
        log.push_back(std::string(InputExtension::IsTouch(*pointer_) ? "held" : "-") +
                      (InputExtension::IsTouchUp(*pointer_) ? " up" : "") + " " +
                      std::to_string(static_cast<int>(at.x)) + "," +
                      std::to_string(static_cast<int>(at.y)));
        // Dropped after the release has been logged. The up state lasts one frame, so a pointer
        // kept beyond it would go on logging "-" lines.
        if (InputExtension::IsTouchUp(*pointer_)) pointer_.reset();
    }

  private:
    // Optional rather than a marker number, because 0 is a valid finger and negative ids are mouse
    // buttons.
    std::optional<int> pointer_;
};

class InputExtensionFrameTest : public game_test::GameUiTest {};

TEST_F(InputExtensionFrameTest, TheEventSystemsPointerIdsArePolledThroughTheFrameLoop) {
    // Both gestures press inside this 200 by 200 rectangle, at its centre and 40 units off it,
    // which is what brings it the pointer-down event.
    auto* follower = AddRect("Piece", {540, 960}, {200, 200})->AddComponent<PressFollower>();
    struct Case {
        const char* what;
        std::function<void(engine::InputInjector&)> gesture;
        std::vector<std::string> log;
    };
    // The first frame logs both "down" and "held", so the press reaches the component before its
    // Update runs. The release line has "-" for not held, followed by "up" and the final position.
    const Case cases[] = {
        {"finger 2",
         [](engine::InputInjector& in) {
             in.TouchDown(2, {540, 960})
                 .NextFrame()
                 .TouchMove(2, {600, 900})
                 .NextFrame()
                 .TouchUp(2, {610, 890});
         },
         {"down 2", "held 540,960", "held 600,900", "- up 610,890"}},
        {"right mouse button",
         [](engine::InputInjector& in) {
             in.MouseMove({500, 1000})
                 .MouseDown(1, {500, 1000})
                 .NextFrame()
                 .MouseMove({520, 980})
                 .NextFrame()
                 .MouseUp(1, {530, 970});
         },
         {"down -2", "held 500,1000", "held 520,980", "- up 530,970"}},
    };
    for (const Case& c : cases) {
        follower->log.clear();
        c.gesture(in);
        // A gesture spans three frames of input; the extra one shows that nothing is logged after
        // the release.
        Frame(4);
        EXPECT_EQ(follower->log, c.log) << c.what;
    }
}

}  // namespace
