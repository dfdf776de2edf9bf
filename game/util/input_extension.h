#pragma once
// Pointer queries by the UI event system's pointer id: -1, -2, -3 are the left, right and
// middle mouse buttons, 0 and above are touch finger ids. Other negative ids name no button.

#include "engine/core/math.h"

namespace game {

class InputExtension {
  public:
    // Still down: the mouse button is held, or the finger's touch has not ended.
    static bool IsTouch(int pointerId);
    // Released this frame: the button went up, or the finger's touch ended or was cancelled.
    static bool IsTouchUp(int pointerId);
    // The mouse position for negative ids; the finger's first touch for the others, (0, 0)
    // when that finger is not on the screen.
    static engine::Vector2 GetPosition(int pointerId);
};

}  // namespace game
