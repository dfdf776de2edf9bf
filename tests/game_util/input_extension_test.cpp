/*
 * Checks how InputExtension lets one integer id stand for either a finger or a mouse button. Ids
 * from 0 up are fingers, and negative ids are mouse buttons. Each test starts from a reset Input,
 * opens a frame, applies hand-made events and then queries the result. A release is visible only
 * until the next Frame call, so the order of Frame and Apply matters.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/util/input_extension.h"

using engine::Input;
using engine::InputEvent;
using engine::InputEventType;
using engine::Vector2;
using game::InputExtension;

namespace {

// Sets only what a touch needs; button keeps its InputEvent default.
InputEvent Touch(InputEventType type, int finger, Vector2 at) {
    InputEvent e;
    e.type = type;
    e.id = finger;
    e.position = at;
    return e;
}

InputEvent Mouse(InputEventType type, int button, Vector2 at) {
    InputEvent e;
    e.type = type;
    e.button = button;
    e.position = at;
    return e;
}

class InputExtensionTest : public ::testing::Test {
  protected:
    void SetUp() override { Input::ResetForTests(); }
    void TearDown() override { Input::ResetForTests(); }
    void Frame() { Input::BeginFrame(); }
};

TEST_F(InputExtensionTest, FingerLifeCycle) {
    Frame();
    Input::Apply(Touch(InputEventType::TouchDown, 3, {10, 20}));
    EXPECT_TRUE(InputExtension::IsTouch(3));
    EXPECT_FALSE(InputExtension::IsTouchUp(3));
    EXPECT_EQ(InputExtension::GetPosition(3), Vector2(10, 20));
    EXPECT_FALSE(InputExtension::IsTouch(4));
    // An unknown finger reads as (0, 0), the same as a real touch in that corner, so the position
    // alone does not tell whether the finger exists.
    EXPECT_EQ(InputExtension::GetPosition(4), Vector2(0, 0));

    Frame();
    Input::Apply(Touch(InputEventType::TouchMove, 3, {15, 25}));
    EXPECT_TRUE(InputExtension::IsTouch(3));
    EXPECT_EQ(InputExtension::GetPosition(3), Vector2(15, 25));

    Frame();
    Input::Apply(Touch(InputEventType::TouchUp, 3, {15, 25}));
    // In the frame of the release the finger already counts as not touching, so the two queries
    // are not true together.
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
    Input::Apply(Touch(InputEventType::TouchCancel, 0, {1, 1}));
    EXPECT_FALSE(InputExtension::IsTouch(0));
    EXPECT_TRUE(InputExtension::IsTouchUp(0));
}

// The id is -1 - button: button 0 is -1 and button 1 is -2.
TEST_F(InputExtensionTest, MouseButtonsByNegativeIds) {
    Frame();
    // The button argument is only a filler for a move: id -1 is still reported as not pressed
    // below.
    Input::Apply(Mouse(InputEventType::MouseMove, 0, {40, 50}));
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
