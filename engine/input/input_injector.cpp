/*
 * Turns chained calls into InputEvent values and puts them on an input system's queue; nothing is
 * applied at the time of the call. The gestures are built from the single-event methods with frame
 * breaks between them. Touch calls also record where each finger was last put, so a finger can be
 * lifted or canceled without naming a position. That record follows what was queued through this
 * object, not what the frames have processed so far.
 */
#include "engine/input/input_injector.h"

#include <stdexcept>

#include "engine/input/input_system.h"

namespace engine {

namespace {
// Fields the caller does not set keep their InputEvent defaults.
InputEvent Event(InputEventType type) {
    InputEvent e;
    e.type = type;
    return e;
}
}  // namespace

// The current system is looked up once, here, and not followed if it changes later. The pointer is
// not owned, so the system must outlive the injector.
InputInjector::InputInjector(InputSystem* system)
    : system_(system ? system : InputSystem::Current()) {
    if (!system_) throw std::logic_error("InputInjector: no input system");
}

// A touch event pushed directly is not recorded in `fingers_`; only the touch methods do that.
InputInjector& InputInjector::Push(InputEvent event) {
    system_->Enqueue(std::move(event));
    return *this;
}

InputInjector& InputInjector::TouchDown(int fingerId, Vector2 position) {
    InputEvent e = Event(InputEventType::TouchDown);
    e.id = fingerId;
    e.position = position;
    fingers_[fingerId] = position;
    return Push(std::move(e));
}

InputInjector& InputInjector::TouchMove(int fingerId, Vector2 position) {
    InputEvent e = Event(InputEventType::TouchMove);
    e.id = fingerId;
    e.position = position;
    fingers_[fingerId] = position;
    return Push(std::move(e));
}

InputInjector& InputInjector::TouchUp(int fingerId, Vector2 position) {
    InputEvent e = Event(InputEventType::TouchUp);
    e.id = fingerId;
    e.position = position;
    // Forgets the finger, so a second TouchUp without a position no longer finds this one.
    fingers_.erase(fingerId);
    return Push(std::move(e));
}

// The position is copied into the parameter before the other overload erases the entry `it` refers
// to. A finger with no record is lifted at Vector2().
InputInjector& InputInjector::TouchUp(int fingerId) {
    auto it = fingers_.find(fingerId);
    return TouchUp(fingerId, it == fingers_.end() ? Vector2() : it->second);
}

InputInjector& InputInjector::TouchCancel(int fingerId, Vector2 position) {
    InputEvent e = Event(InputEventType::TouchCancel);
    e.id = fingerId;
    e.position = position;
    fingers_.erase(fingerId);
    return Push(std::move(e));
}

InputInjector& InputInjector::TouchCancel(int fingerId) {
    auto it = fingers_.find(fingerId);
    return TouchCancel(fingerId, it == fingers_.end() ? Vector2() : it->second);
}

InputInjector& InputInjector::MouseMove(Vector2 position) {
    InputEvent e = Event(InputEventType::MouseMove);
    e.position = position;
    return Push(std::move(e));
}

InputInjector& InputInjector::MouseDown(int button, Vector2 position) {
    InputEvent e = Event(InputEventType::MouseDown);
    e.button = button;
    e.position = position;
    return Push(std::move(e));
}

InputInjector& InputInjector::MouseUp(int button, Vector2 position) {
    InputEvent e = Event(InputEventType::MouseUp);
    e.button = button;
    e.position = position;
    return Push(std::move(e));
}

InputInjector& InputInjector::MouseLeave() {
    return Push(Event(InputEventType::MouseLeave));
}

InputInjector& InputInjector::Wheel(Vector2 delta) {
    InputEvent e = Event(InputEventType::Wheel);
    e.delta = delta;
    return Push(std::move(e));
}

// `repeat` matters only while the key is held; otherwise the input state takes the event as a
// first press.
InputInjector& InputInjector::KeyDown(KeyCode key, bool repeat) {
    InputEvent e = Event(InputEventType::KeyDown);
    e.key = key;
    e.repeat = repeat;
    return Push(std::move(e));
}

InputInjector& InputInjector::KeyUp(KeyCode key) {
    InputEvent e = Event(InputEventType::KeyUp);
    e.key = key;
    return Push(std::move(e));
}

InputInjector& InputInjector::Text(std::string utf8) {
    InputEvent e = Event(InputEventType::Text);
    e.text = std::move(utf8);
    return Push(std::move(e));
}

InputInjector& InputInjector::Resize(int width, int height) {
    InputEvent e = Event(InputEventType::Resize);
    e.width = width;
    e.height = height;
    return Push(std::move(e));
}

InputInjector& InputInjector::FocusLost() {
    return Push(Event(InputEventType::FocusLost));
}
InputInjector& InputInjector::FocusGained() {
    return Push(Event(InputEventType::FocusGained));
}
InputInjector& InputInjector::Quit() {
    return Push(Event(InputEventType::Quit));
}
InputInjector& InputInjector::NextFrame() {
    return Push(Event(InputEventType::FrameBreak));
}

// The closing frame break lets another tap with the same finger follow directly, its down falling
// in a new frame.
InputInjector& InputInjector::Tap(int fingerId, Vector2 position) {
    return TouchDown(fingerId, position).NextFrame().TouchUp(fingerId, position).NextFrame();
}

// Takes steps + 2 frames: one for the down, one per move and one for the up.
InputInjector& InputInjector::Drag(int fingerId, Vector2 from, Vector2 to, int steps) {
    TouchDown(fingerId, from).NextFrame();
    // Avoids a division by zero below; zero or negative steps give a single move straight to `to`.
    if (steps < 1) steps = 1;
    // The cast keeps the division fractional: from (0, 0) to (100, 0) in 4 steps moves to x = 25,
    // 50, 75 and 100.
    for (int i = 1; i <= steps; ++i)
        TouchMove(fingerId, from + (to - from) * (static_cast<float>(i) / steps)).NextFrame();
    return TouchUp(fingerId, to).NextFrame();
}

// The press and the release sit in separate frames, so the button reads as held in the first and
// as up in the second.
InputInjector& InputInjector::Click(int button, Vector2 position) {
    return MouseDown(button, position).NextFrame().MouseUp(button, position).NextFrame();
}

InputInjector& InputInjector::KeyPress(KeyCode key) {
    return KeyDown(key).NextFrame().KeyUp(key).NextFrame();
}

}  // namespace engine
