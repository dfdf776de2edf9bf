#pragma once
// The UI event system: turns the frame's touches and mouse into pointer events on scene nodes.
//
// Each pointer has a live record (PointerEventData) while it is down; the mouse's left-button
// record (-1) also lives while the mouse hovers, for enter and exit. Records are updated once a
// frame in the UiEvents phase, so a handler may keep a record while its pointer is down (the
// pan-and-zoom view reads the deltas of its dragging records every frame). Right and middle
// buttons (-2, -3) get presses, clicks and drags but no hover.
//
// Per pointer and frame: the nodes under the pointer come from every active raycaster, sorted
// front to back (sorting order, then depth, both higher first); only the front-most one counts,
// so a front node without handlers blocks the nodes behind it.
//   Enter/exit: as the front-most node changes, exit goes to the nodes left (from the old node up
//   to the common ancestor, excluded) and enter to the nodes entered (from the new node up).
//   A touch enters at its press and exits after its release.
//   Down: to the nearest node from the hit node up with a down handler. The pressed node is that
//   node, or the nearest click handler's when there is none. The nearest drag handler becomes
//   the drag target and gets InitializePotentialDrag (it may switch the threshold off).
//   Drag: in a frame in which the pointer moved, once it is at least the drag threshold away
//   from the press position (at once without the threshold): BeginDrag then Drag, and Drag in
//   every later moving frame. When the drag target is not the pressed node, the pressed node
//   gets Up at the drag's start and no click: dragging a list does not tap the button under the
//   finger.
//   Release: Up to the pressed node; Click to it when the nearest click handler under the release
//   point is that node and the press is still eligible (also after a drag on the same node, with
//   `dragging` still true, so such handlers can ignore it); then EndDrag to the drag target.
//   Cancel (a canceled touch): Up and EndDrag, no click.
//   Wheel: Scroll to the nearest scroll handler under the mouse.
//   Selection: a press whose nearest select handler is not the selected node deselects it.

#include <memory>
#include <vector>

#include "engine/input/pointer_event_data.h"
#include "engine/input/raycaster.h"

namespace engine {

class Engine;
class Node;

class EventSystem {
  public:
    static constexpr float kDefaultDragThreshold = 10.0f;
    static constexpr double kMultiClickTime = 0.3;

    // Frames are requested from `engine` while a pointer is down (Engine::Current() when null).
    explicit EventSystem(Engine* engine = nullptr);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The latest one constructed and still alive.
    static EventSystem* Current();

    // Distance in screen pixels from the press position at which a drag begins.
    float PixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    // One frame of pointer events over the current input state (the UiEvents phase).
    void Process();

    // The live record of a pointer id, or null.
    PointerEventData* GetPointerData(int pointerId) const;
    // Every live record: touches in the order they went down, then the mouse.
    std::vector<PointerEventData*> PointerRecords() const;
    // The pointer is over a node of the UI (some raycaster hit something under it this frame).
    bool IsPointerOverNode(int pointerId = kMouseLeft) const;
    // Any pointer is over the UI.
    bool IsAnyPointerOverNode() const;
    // Some pointer is between its down and its release.
    bool AnyPointerPressed() const;

    // Every hit under `screen` from the active raycasters, front to back.
    void RaycastAll(Vector2 screen, std::vector<RaycastHit>& hits) const;

    // The selected node gets Select; the previous one Deselect. Null clears the selection.
    Node* CurrentSelectedNode() const;
    void SetSelectedNode(Node* node);

  private:
    struct Record;
    Record* Find(int pointerId) const;
    Record& Create(int pointerId, Vector2 position);
    void Retire(Record& record);
    void Move(Record& record, Vector2 position);
    Node* Raycast(Record& record);
    void EnterExit(Record& record, Node* target);
    void Press(Record& record, Node* current);
    void Drag(Record& record);
    void Release(Record& record, Node* current, bool canceled);
    void ProcessTouches();
    void ProcessMouse();

    Engine* engine_;
    EventSystem* previous_;
    float dragThreshold_ = kDefaultDragThreshold;
    std::vector<std::unique_ptr<Record>> records_;
    // Records retired this frame stay valid until the next Process: handlers that saw their
    // EndDrag may still hold them until then.
    std::vector<std::unique_ptr<Record>> retired_;
    struct ClickHistory {
        int pointerId;
        Ref<Node> lastPress;
        double clickTime;
        int clickCount;
    };
    std::vector<ClickHistory> history_;
    Ref<Node> selected_;
    bool selecting_ = false;
    mutable std::vector<RaycastHit> hits_;
};

}  // namespace engine
