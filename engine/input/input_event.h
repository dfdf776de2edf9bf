#pragma once
// One platform input event as the input state consumes it. The SDL pump and the test and
// script injector both produce these, so the two sources share one path into the frame.

#include <string>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace engine {

enum class InputEventType {
    TouchDown,  // id = finger id
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseMove,  // position
    MouseDown,  // button 0 left, 1 right, 2 middle; position
    MouseUp,
    MouseLeave,  // the mouse left the window: no hover until it moves again
    KeyDown,     // key; repeat for the keyboard's auto-repeat
    KeyUp,
    Text,       // text, UTF-8
    Wheel,      // delta: x right, y up (away from the user)
    Resize,     // width, height in pixels
    FocusLost,  // the application went to the background
    FocusGained,
    Exposed,  // the window must be drawn again
    Quit,
    FrameBreak,  // later events wait for the next frame (scripted gestures)
};

struct InputEvent {
    InputEventType type = InputEventType::FrameBreak;
    int id = 0;        // finger id
    int button = 0;    // mouse button
    Vector2 position;  // screen pixels, y up, origin bottom-left
    Vector2 delta;     // wheel
    KeyCode key = KeyCode::None;
    bool repeat = false;
    std::string text;
    int width = 0, height = 0;  // resize

    bool IsWindowEvent() const {
        return type == InputEventType::Resize || type == InputEventType::FocusLost ||
               type == InputEventType::FocusGained || type == InputEventType::Exposed ||
               type == InputEventType::Quit;
    }
};

}  // namespace engine
