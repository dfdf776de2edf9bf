#pragma once
// The input state of the current frame: touches, mouse, keys, typed text and the wheel.
//
// Platform events are queued and applied at the start of each frame (see InputSystem), so the
// state holds still for the whole frame. Positions are screen pixels with the origin at the
// bottom-left corner and y up. A touch that ends is reported once with the phase Ended (or
// Canceled) and is gone the frame after. "Down" and "up" queries are true only in the frame of
// the change; "held" queries while the key, button or finger is down.
//
// Pointer ids are the UI event system's: -1, -2, -3 are the left, right and middle mouse
// buttons; 0 and above are touch finger ids.

#include <bitset>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"
#include "engine/input/key_code.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;

    bool IsActive() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

class Input {
  public:
    // Touches in the order their fingers went down.
    static int TouchCount();
    // std::out_of_range outside [0, TouchCount()).
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& Touches();
    // The touch with that finger id this frame, or null.
    static const Touch* FindTouch(int fingerId);

    // A mouse has been seen in the window (and has not left it since).
    static bool MousePresent();
    static Vector2 MousePosition();
    static Vector2 MouseDelta();
    // Buttons 0 left, 1 right, 2 middle; other buttons read false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Wheel movement this frame: x right, y up.
    static Vector2 MouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Went down or was repeated by the keyboard this frame (editing keys of text fields).
    static bool GetKeyRepeat(KeyCode key);
    static bool AnyKey();
    static bool AnyKeyDown();
    // Text typed this frame, UTF-8.
    static const std::string& InputString();

    // A finger touches the screen or a mouse button is held.
    static bool AnyPointerDown();
    // A finger went down or a mouse button was pressed this frame.
    static bool AnyPointerPressedThisFrame();

    // By pointer id. Held: that mouse button is held, or a touch with that finger id is in the
    // began, moved or stationary phase. Released: the button went up this frame, or the touch is
    // in the ended or canceled phase. Negative ids other than -1..-3 name no button: false.
    static bool IsPointerHeld(int pointerId);
    static bool IsPointerReleased(int pointerId);
    // The mouse position for negative ids; for finger ids the position of the first touch with
    // that id, (0, 0) when there is none.
    static Vector2 GetPointerPosition(int pointerId);

    // Nothing held, no touches, no mouse: a new input system starts from here.
    static void Clear();
    static void ResetForTests() { Clear(); }

    // Called by the input system at the start of each frame.
    // Drops the touches that ended last frame and clears the per-frame changes.
    static void BeginFrame();
    // Applies one event, or returns false without applying it when it would be a second change
    // of the same finger, button or key in this frame (it then waits for the next frame, so a
    // quick tap is still seen as a press and a release). Window events are not handled here.
    static bool Apply(const InputEvent& event);
    // Ends every touch as canceled (the application lost focus); false, changing nothing, when a
    // touch began this frame (the cancel then waits for the next frame like any second change).
    static bool CancelAllTouches();
};

}  // namespace engine
