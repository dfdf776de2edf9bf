#pragma once
// The UI event system's live record of one pointer. A record lives while its pointer is down
// (a hovering mouse keeps one too) and the event system updates it every frame, so a handler may
// keep a pointer to it for the duration of a press or drag.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Node;

// Pointer ids: -1, -2, -3 are the left, right and middle mouse buttons; 0 and above are touch
// finger ids.
inline constexpr int kMouseLeft = -1;
inline constexpr int kMouseRight = -2;
inline constexpr int kMouseMiddle = -3;

struct PointerEventData {
    enum class Button { Left = 0, Right = 1, Middle = 2 };

    int pointerId = kMouseLeft;
    Button button = Button::Left;
    Vector2 position;       // screen pixels, y up, origin bottom-left
    Vector2 delta;          // movement since the previous frame
    Vector2 pressPosition;  // where the pointer went down
    Vector2 scrollDelta;
    double clickTime = 0;  // unscaled time of the latest press (the click count's clock)
    int clickCount = 0;    // presses on the same node, each within 0.3 s of the one before
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool used = false;     // a handler may mark the event as consumed
    bool pressed = false;  // from the down to the release (the mouse's hover record outlives it)

    Ref<Node> pointerEnter;           // node under the pointer that received enter
    Ref<Node> pointerPress;           // node that received the down (and will get the click)
    Ref<Node> rawPointerPress;        // node under the pointer at the down, handler or not
    Ref<Node> pointerDrag;            // node receiving the drag events
    Ref<Node> pointerCurrentRaycast;  // front-most node under the pointer this frame
    Ref<Node> pointerPressRaycast;    // front-most node under the pointer at the down
    Ref<Node> lastPress;              // node of the previous press of this pointer id
    std::vector<Ref<Node>> hovered;   // nodes that received enter and not yet exit

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
};

}  // namespace engine
