/*
 * Keeps one process-wide snapshot of the input and lets events change it under a
 * one-change-per-frame rule. BeginFrame drops what belonged to the previous frame, then Apply
 * hands each event to the touch, mouse or key function. These answer true when the event is
 * consumed, which includes events dropped as meaningless, and false when it has to be offered
 * again after the next BeginFrame, with the snapshot left untouched. The queries only read the
 * snapshot, so their answers hold until the next BeginFrame, Apply, CancelAllTouches or Clear.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

constexpr int kMouseButtons = 3;

// For a button or key, down implies held and up implies not held, and down and up are never both
// set: the Apply functions refuse the second change until BeginFrame has cleared the first.
struct State {
    std::vector<Touch> touches;

    bool mousePresent = false;
    Vector2 mousePosition;
    Vector2 mouseFramePosition;  // at the start of the frame, for the delta
    bool mouseHeld[kMouseButtons] = {};
    bool mouseDown[kMouseButtons] = {};
    bool mouseUp[kMouseButtons] = {};
    Vector2 scroll;

    std::bitset<kKeyCodeCount> keyHeld, keyDown, keyUp, keyRepeat;
    std::string text;
};

// Built on first use, so it is ready even for callers that run during static initialization.
State& S() {
    static State s;
    return s;
}

// An ended touch is still found until BeginFrame drops it. Ids are unique in the list because
// ApplyTouch adds none that is already there.
int TouchIndex(int fingerId) {
    const auto& t = S().touches;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i].fingerId == fingerId) return static_cast<int>(i);
    return -1;
}

bool ValidButton(int b) {
    return b >= 0 && b < kMouseButtons;
}
std::size_t KeyIndex(KeyCode k) {
    return static_cast<std::size_t>(k);
}
// Keeps None from ever setting a bit, and guards the bitsets, whose operator[] does no range
// check.
bool ValidKey(KeyCode k) {
    return k != KeyCode::None && KeyIndex(k) < kKeyCodeCount;
}

// All buttons share one mouse position, so a change of any of them pins that position for the rest
// of the frame.
bool AnyButtonChanged() {
    for (int b = 0; b < kMouseButtons; ++b)
        if (S().mouseDown[b] || S().mouseUp[b]) return true;
    return false;
}

void MoveMouse(Vector2 p) {
    S().mousePosition = p;
    S().mousePresent = true;
}

// Touch transitions. A touch that began this frame takes no further event this frame, and a
// finger id that ended this frame cannot begin again before the end has been reported.
bool ApplyTouch(const InputEvent& e) {
    State& s = S();
    int i = TouchIndex(e.id);
    if (e.type == InputEventType::TouchDown) {
        if (i >= 0) {
            if (!s.touches[static_cast<std::size_t>(i)].IsActive())
                return false;  // ended this frame
            return true;       // already down: nothing to do
        }
        // Appending here, together with the order-keeping compaction in BeginFrame, keeps the
        // touches in the order they went down.
        s.touches.push_back({e.id, e.position, {}, TouchPhase::Began});
        return true;
    }
    if (i < 0) return true;  // a finger we never saw go down
    Touch& t = s.touches[static_cast<std::size_t>(i)];
    if (!t.IsActive()) return true;
    // Even a plain move waits: a down at (10, 10) and a move to (10, 30) queued together give
    // Began at (10, 10), then Moved with delta (0, 20) a frame later.
    if (t.phase == TouchPhase::Began) return false;
    // Several moves in a frame add up: from (0, 0) to (5, 0) and on to (9, 0) gives 5 + 4 = 9. The
    // delta needs the old position, so it is taken before the overwrite.
    t.deltaPosition += e.position - t.position;
    t.position = e.position;
    switch (e.type) {
        case InputEventType::TouchMove:
            // Judged on the summed delta, so a finger that moves out and back within one frame
            // reads Stationary.
            t.phase = t.deltaPosition.Exact({0, 0}) ? TouchPhase::Stationary : TouchPhase::Moved;
            break;
        case InputEventType::TouchUp:
            t.phase = TouchPhase::Ended;
            break;
        // Only TouchCancel gets here: Apply routes four touch types to this function, and
        // TouchDown has returned above.
        default:
            t.phase = TouchPhase::Canceled;
            break;
    }
    return true;
}

bool ApplyMouse(const InputEvent& e) {
    State& s = S();
    switch (e.type) {
        case InputEventType::MouseMove:
            // The press or release keeps the position it happened at.
            if (AnyButtonChanged()) return false;
            MoveMouse(e.position);
            return true;
        case InputEventType::MouseDown:
            if (!ValidButton(e.button)) return true;
            if (s.mouseUp[e.button]) return false;
            if (s.mouseHeld[e.button]) return true;
            // Two buttons may change in one frame only at the same point. With left pressed at
            // (50, 50), a right press there is taken at once, while one at (60, 50) waits.
            if (AnyButtonChanged() && !(e.position == s.mousePosition)) return false;
            MoveMouse(e.position);
            s.mouseHeld[e.button] = s.mouseDown[e.button] = true;
            return true;
        case InputEventType::MouseUp:
            if (!ValidButton(e.button)) return true;
            if (s.mouseDown[e.button]) return false;
            if (!s.mouseHeld[e.button]) return true;
            if (AnyButtonChanged() && !(e.position == s.mousePosition)) return false;
            MoveMouse(e.position);
            s.mouseHeld[e.button] = false;
            s.mouseUp[e.button] = true;
            return true;
        case InputEventType::MouseLeave:
            // The press or release is reported with the mouse still present. Leaving later keeps
            // the position and the held buttons as they are.
            if (AnyButtonChanged()) return false;
            s.mousePresent = false;
            return true;
        default:
            return true;
    }
}

bool ApplyKey(const InputEvent& e) {
    State& s = S();
    if (!ValidKey(e.key)) return true;
    std::size_t k = KeyIndex(e.key);
    if (e.type == InputEventType::KeyDown) {
        // A key already held takes no second press; only the keyboard's auto-repeat is recorded.
        if (s.keyHeld[k]) {
            if (e.repeat) s.keyRepeat[k] = true;
            return true;
        }
        if (s.keyUp[k]) return false;
        // The first press counts as a repeat too, so an editing key can be handled through
        // GetKeyRepeat alone.
        s.keyHeld[k] = s.keyDown[k] = s.keyRepeat[k] = true;
        return true;
    }
    if (!s.keyHeld[k]) return true;
    if (s.keyDown[k]) return false;
    s.keyHeld[k] = false;
    s.keyUp[k] = true;
    return true;
}

}  // namespace

int Input::TouchCount() {
    return static_cast<int>(S().touches.size());
}

const Touch& Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount())
        throw std::out_of_range("Input::GetTouch: no touch at index " + std::to_string(index));
    return S().touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
    return S().touches;
}

// Points into the touch list, so it must not be kept past the frame: a new touch may reallocate
// the list and BeginFrame shifts its entries.
const Touch* Input::FindTouch(int fingerId) {
    int i = TouchIndex(fingerId);
    return i < 0 ? nullptr : &S().touches[static_cast<std::size_t>(i)];
}

bool Input::MousePresent() {
    return S().mousePresent;
}
Vector2 Input::MousePosition() {
    return S().mousePosition;
}
Vector2 Input::MouseDelta() {
    return S().mousePosition - S().mouseFramePosition;
}
bool Input::GetMouseButton(int b) {
    return ValidButton(b) && S().mouseHeld[b];
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && S().mouseDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && S().mouseUp[b];
}
Vector2 Input::MouseScrollDelta() {
    return S().scroll;
}

bool Input::GetKey(KeyCode k) {
    return ValidKey(k) && S().keyHeld[KeyIndex(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    return ValidKey(k) && S().keyDown[KeyIndex(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return ValidKey(k) && S().keyUp[KeyIndex(k)];
}
bool Input::GetKeyRepeat(KeyCode k) {
    return ValidKey(k) && S().keyRepeat[KeyIndex(k)];
}
bool Input::AnyKey() {
    return S().keyHeld.any();
}
bool Input::AnyKeyDown() {
    return S().keyDown.any();
}
const std::string& Input::InputString() {
    return S().text;
}

// Ended touches stay listed for their last frame, hence the IsActive test instead of a check for
// an empty list.
bool Input::AnyPointerDown() {
    for (int b = 0; b < kMouseButtons; ++b)
        if (S().mouseHeld[b]) return true;
    return std::any_of(S().touches.begin(), S().touches.end(),
                       [](const Touch& t) { return t.IsActive(); });
}

bool Input::AnyPointerPressedThisFrame() {
    for (int b = 0; b < kMouseButtons; ++b)
        if (S().mouseDown[b]) return true;
    return std::any_of(S().touches.begin(), S().touches.end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

bool Input::IsPointerHeld(int id) {
    // Maps -1, -2, -3 to buttons 0, 1, 2; an id of -4 gives 3, which ValidButton rejects.
    if (id < 0) return GetMouseButton(-1 - id);
    const Touch* t = FindTouch(id);
    return t && t->IsActive();
}

bool Input::IsPointerReleased(int id) {
    if (id < 0) return GetMouseButtonUp(-1 - id);
    const Touch* t = FindTouch(id);
    return t && !t->IsActive();
}

Vector2 Input::GetPointerPosition(int id) {
    if (id < 0) return MousePosition();
    const Touch* t = FindTouch(id);
    return t ? t->position : Vector2();
}

// Held keys, buttons and touches vanish without an up or a canceled phase being reported.
void Input::Clear() {
    S() = State();
}

void Input::BeginFrame() {
    State& s = S();
    std::size_t out = 0;
    // Compacts in place. `out` never passes `i`, so no unread entry is overwritten: with the first
    // of two touches ended, the second moves to slot 0 and the list shrinks to 1.
    for (std::size_t i = 0; i < s.touches.size(); ++i) {
        Touch t = s.touches[i];
        if (!t.IsActive()) continue;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        s.touches[out++] = t;
    }
    s.touches.resize(out);
    // Taken before the frame's events are applied, so MouseDelta covers all of this frame's
    // movement.
    s.mouseFramePosition = s.mousePosition;
    for (int b = 0; b < kMouseButtons; ++b) s.mouseDown[b] = s.mouseUp[b] = false;
    s.scroll = {};
    s.keyDown.reset();
    s.keyUp.reset();
    s.keyRepeat.reset();
    s.text.clear();
}

bool Input::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::TouchDown:
        case InputEventType::TouchMove:
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel:
            return ApplyTouch(e);
        case InputEventType::MouseMove:
        case InputEventType::MouseDown:
        case InputEventType::MouseUp:
        case InputEventType::MouseLeave:
            return ApplyMouse(e);
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
            return ApplyKey(e);
        // Text and wheel events never wait; they add up, so wheel steps of (0, 1) and (0, 2) read
        // as (0, 3).
        case InputEventType::Text:
            S().text += e.text;
            return true;
        case InputEventType::Wheel:
            S().scroll += e.delta;
            return true;
        // Window events and frame breaks count as consumed and change nothing here.
        default:
            return true;
    }
}

bool Input::CancelAllTouches() {
    State& s = S();
    // Checked for every touch before the first one is changed, so a false result leaves no touch
    // half canceled.
    for (const Touch& t : s.touches)
        if (t.phase == TouchPhase::Began) return false;
    // A touch that already ended this frame keeps its Ended phase.
    for (Touch& t : s.touches)
        if (t.IsActive()) t.phase = TouchPhase::Canceled;
    return true;
}

}  // namespace engine
