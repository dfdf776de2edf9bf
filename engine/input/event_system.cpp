/*
 * Runs a small state machine per pointer, fed once a frame with touches first and the mouse
 * second. For each pointer the record is moved, the front-most live node under it is found, hover
 * is updated, and then a press, drag or release is delivered through EventDispatch. State lives in
 * heap records that are retired rather than freed, while click history is kept apart so that it
 * outlasts them. Handlers may change the scene during a delivery, so nodes are held through Ref
 * and chains are collected before calls.
 */
#include "engine/input/event_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/input/event_dispatch.h"
#include "engine/input/input.h"

namespace engine {

namespace {

EventSystem* g_current = nullptr;

// Calls one pointer handler method on every receiver of a node.
template <class H>
bool Send(Node* node, PointerEventData& data, void (H::*method)(PointerEventData&)) {
    // Cleared once per delivery, not per receiver: a mark left by an earlier event is gone, but
    // handlers on the same node see each other's.
    data.used = false;
    return EventDispatch::Execute<H>(node, [&](H& h) { (h.*method)(data); });
}

template <class H>
Node* SendUp(Node* node, PointerEventData& data, void (H::*method)(PointerEventData&)) {
    data.used = false;
    return EventDispatch::ExecuteHierarchy<H>(node, [&](H& h) { (h.*method)(data); });
}

// The nearest node that is an ancestor of both, counting a and b themselves. Null when either is
// null or they share no root; EnterExit then walks both chains to the top.
Node* CommonRoot(Node* a, Node* b) {
    for (Node* x = a; x; x = x->Parent())
        for (Node* y = b; y; y = y->Parent())
            if (x == y) return x;
    return nullptr;
}

bool IsMouseId(int pointerId) {
    return pointerId < 0;
}

}  // namespace

// Allocated singly, so a Record reference or data pointer stays valid when records_ grows or
// shrinks. ProcessMouse relies on this when it holds the left record while creating others.
struct EventSystem::Record {
    PointerEventData data;
};

EventSystem::EventSystem(Engine* engine) : engine_(engine), previous_(g_current) {
    g_current = this;
}

EventSystem::~EventSystem() {
    if (g_current == this) g_current = previous_;
}

EventSystem* EventSystem::Current() {
    return g_current;
}

EventSystem::Record* EventSystem::Find(int pointerId) const {
    for (const auto& r : records_)
        if (r->data.pointerId == pointerId) return r.get();
    return nullptr;
}

EventSystem::Record& EventSystem::Create(int pointerId, Vector2 position) {
    auto record = std::make_unique<Record>();
    PointerEventData& d = record->data;
    d.pointerId = pointerId;
    if (pointerId == kMouseRight) d.button = PointerEventData::Button::Right;
    if (pointerId == kMouseMiddle) d.button = PointerEventData::Button::Middle;
    d.position = position;
    d.pressPosition = position;
    // A touch gets a new record for each press, so its earlier press is carried over from the
    // history.
    for (const ClickHistory& h : history_)
        if (h.pointerId == pointerId) {
            d.lastPress = h.lastPress;
            d.clickTime = h.clickTime;
            d.clickCount = h.clickCount;
        }
    records_.push_back(std::move(record));
    return *records_.back();
}

void EventSystem::Retire(Record& record) {
    auto it = std::find_if(records_.begin(), records_.end(),
                           [&](const auto& r) { return r.get() == &record; });
    if (it == records_.end()) return;
    // Ownership moves but the object does not, so callers and handlers can still use the record
    // until Process clears retired_.
    retired_.push_back(std::move(*it));
    records_.erase(it);
}

void EventSystem::Move(Record& record, Vector2 position) {
    // The delta is taken from the old position, so this must come before the assignment. Going
    // from (100, 50) to (104, 50) gives (4, 0); a second call with the same position would wipe it
    // to zero.
    record.data.delta = position - record.data.position;
    record.data.position = position;
}

void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastHit>& hits) const {
    hits.clear();
    // By index: a raycaster may (un)register others while it runs.
    const auto& all = Raycasters::All();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] && all[i]->IsRaycasterActive()) all[i]->Raycast(screen, hits);
    // Dropped before sorting, so a node that is inactive or being destroyed cannot be front-most
    // and block a live one behind it.
    hits.erase(std::remove_if(hits.begin(), hits.end(),
                              [](const RaycastHit& h) { return !EventDispatch::IsLive(h.node); }),
               hits.end());
    // Sorting order 1, depth 0 comes before sorting order 0, depth 9. The sort is stable, so full
    // ties keep the order in which the raycasters added them.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
}

Node* EventSystem::Raycast(Record& record) {
    RaycastAll(record.data.position, hits_);
    Node* front = hits_.empty() ? nullptr : hits_.front().node;
    record.data.pointerCurrentRaycast = front;
    return front;
}

// With A the parent of B and D, and C under B, going from C to D sends exit to C and B, then enter
// to D; A hears nothing. A null target leaves everything.
void EventSystem::EnterExit(Record& record, Node* target) {
    PointerEventData& d = record.data;
    // Also taken with a target when no entered node is on record: nodes still listed as hovered
    // get their exit before the new chain is entered.
    if (!target || !d.pointerEnter) {
        // Leaving everything: from the entered node up, then whatever else was entered (nodes
        // moved elsewhere in the meantime).
        std::vector<Ref<Node>> left;
        auto hovered = [&](const Ref<Node>& n) {
            return std::find(d.hovered.begin(), d.hovered.end(), n) != d.hovered.end();
        };
        for (Node* n = d.pointerEnter.Get(); n; n = n->Parent())
            if (hovered(n)) left.emplace_back(n);
        for (const auto& n : d.hovered)
            if (std::find(left.begin(), left.end(), n) == left.end()) left.push_back(n);
        // Emptied before the handlers run; the loop below works on its own copy.
        d.hovered.clear();
        for (const auto& n : left) Send(n.Get(), d, &IPointerExitHandler::OnPointerExit);
        if (!target) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    if (d.pointerEnter == target) return;

    // Both chains are taken before any handler runs: handlers may reparent nodes.
    Node* common = CommonRoot(d.pointerEnter.Get(), target);
    std::vector<Ref<Node>> exits, enters;
    for (Node* n = d.pointerEnter.Get(); n && n != common; n = n->Parent()) exits.emplace_back(n);
    for (Node* n = target; n && n != common; n = n->Parent()) enters.emplace_back(n);

    for (const auto& n : exits) {
        Send(n.Get(), d, &IPointerExitHandler::OnPointerExit);
        d.hovered.erase(std::remove(d.hovered.begin(), d.hovered.end(), n), d.hovered.end());
    }
    // Set between the two loops: exit handlers still see the old node here, enter handlers the new
    // one.
    d.pointerEnter = target;
    for (const auto& n : enters) {
        Send(n.Get(), d, &IPointerEnterHandler::OnPointerEnter);
        d.hovered.push_back(n);
    }
}

void EventSystem::Press(Record& record, Node* current) {
    PointerEventData& d = record.data;
    d.pressed = true;
    d.eligibleForClick = true;
    // The movement that led to the press is not part of a drag.
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = current;

    // Runs before the down handlers, so a selection made by one of them is not cleared by this
    // same press.
    if (selected_ && EventDispatch::GetEventHandler<ISelectHandler>(current) != selected_.Get())
        SetSelectedNode(nullptr);

    Ref<Node> pressed = SendUp(current, d, &IPointerDownHandler::OnPointerDown);
    if (!pressed) pressed = EventDispatch::GetEventHandler<IPointerClickHandler>(current);

    auto h = std::find_if(history_.begin(), history_.end(),
                          [&](const ClickHistory& c) { return c.pointerId == d.pointerId; });
    if (h == history_.end())
        h = history_.insert(history_.end(), ClickHistory{d.pointerId, nullptr, 0, 0});
    double now = Time::UnscaledTime();
    // Measured from press to press, since clickTime is renewed each time. Presses on one node at
    // 1.0, 1.2 and 1.4 s count 1, 2, 3; another at 1.9 s starts again at 1. A press that found no
    // node never counts as repeated.
    bool repeated =
        pressed && h->lastPress == pressed.Get() && now - h->clickTime < kMultiClickTime;
    h->clickCount = repeated ? h->clickCount + 1 : 1;
    // The record gets the node of the press before this one; the history then takes the current
    // node for next time.
    d.lastPress = h->lastPress;
    h->lastPress = pressed;
    h->clickTime = now;
    d.clickTime = now;
    d.clickCount = h->clickCount;

    d.pointerPress = pressed;
    d.rawPointerPress = current;
    d.pointerDrag = EventDispatch::GetEventHandler<IDragHandler>(current);
    if (d.pointerDrag)
        Send(d.pointerDrag.Get(), d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Drag(Record& record) {
    PointerEventData& d = record.data;
    if (!d.pressed || !d.pointerDrag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        float t = dragThreshold_;
        // Squares are compared to avoid a root. With a threshold of 10, a move of (6, 8) gives
        // 100, which is not below 100, so the drag begins.
        if (d.useDragThreshold && (d.position - d.pressPosition).SqrMagnitude() < t * t) return;
        Send(d.pointerDrag.Get(), d, &IBeginDragHandler::OnBeginDrag);
        // Set after the call, so OnBeginDrag still sees dragging as false.
        d.dragging = true;
    }
    // In later frames of such a drag pointerPress is already null, and the Up below reaches
    // nobody.
    if (d.pointerPress.Get() != d.pointerDrag.Get()) {
        // The drag belongs to another node (a list under a button): the press is over.
        Send(d.pointerPress.Get(), d, &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    Send(d.pointerDrag.Get(), d, &IDragHandler::OnDrag);
}

void EventSystem::Release(Record& record, Node* current, bool canceled) {
    PointerEventData& d = record.data;
    // Makes a release of a merely hovering mouse record do nothing.
    if (!d.pressed) return;
    Send(d.pointerPress.Get(), d, &IPointerUpHandler::OnPointerUp);
    // The release point need not hit the pressed node itself: letting go over a label inside a
    // button still finds the button as nearest click handler. Cancels skip this.
    if (!canceled && d.eligibleForClick && d.pointerPress &&
        EventDispatch::GetEventHandler<IPointerClickHandler>(current) == d.pointerPress.Get())
        Send(d.pointerPress.Get(), d, &IPointerClickHandler::OnPointerClick);
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    // dragging is cleared after the Up, Click and EndDrag calls, so each of them can tell that a
    // drag took place.
    if (d.dragging) Send(d.pointerDrag.Get(), d, &IEndDragHandler::OnEndDrag);
    d.dragging = false;
    d.pointerDrag = nullptr;
    d.pressed = false;
}

void EventSystem::ProcessTouches() {
    // A copy: the input state holds still during the frame, but handlers may query it.
    const std::vector<Touch> touches = Input::Touches();
    for (const Touch& t : touches) {
        Record* r = Find(t.fingerId);
        if (r && t.phase == TouchPhase::Began) {
            // An end we never saw: close the old press first.
            Release(*r, nullptr, true);
            EnterExit(*r, nullptr);
            Retire(*r);
            r = nullptr;
        }
        if (!r) {
            // A touch first seen when already over gets no record and no events.
            if (!t.IsActive()) continue;
            Record& created = Create(t.fingerId, t.position);
            Node* current = Raycast(created);
            EnterExit(created, current);
            Press(created, current);
            continue;
        }
        // Must precede the raycast, which reads the record's position.
        Move(*r, t.position);
        Node* current = Raycast(*r);
        if (t.IsActive()) {
            EnterExit(*r, current);
            Drag(*r);
        } else {
            // Released before the exit, so Up and Click arrive while the node still counts as
            // entered.
            Release(*r, current, t.phase == TouchPhase::Canceled);
            EnterExit(*r, nullptr);
            Retire(*r);
        }
    }
    // Fingers that vanished from the input without an end (the state was reset).
    std::vector<Record*> gone;
    for (const auto& r : records_)
        if (!IsMouseId(r->data.pointerId) && !Input::FindTouch(r->data.pointerId))
            gone.push_back(r.get());
    // Collected first because Retire erases from records_, which would upset a loop over it.
    for (Record* r : gone) {
        Release(*r, nullptr, true);
        EnterExit(*r, nullptr);
        Retire(*r);
    }
}

void EventSystem::ProcessMouse() {
    bool buttons = false;
    for (int b = 0; b < 3; ++b) buttons |= Input::GetMouseButton(b) || Input::GetMouseButtonUp(b);
    // A button held or just released keeps the mouse going even when it is not present, so a drag
    // that leaves the window can still finish normally.
    if (!Input::MousePresent() && !buttons) {
        for (int id : {kMouseLeft, kMouseRight, kMouseMiddle}) {
            if (Record* r = Find(id)) {
                Release(*r, nullptr, true);
                EnterExit(*r, nullptr);
                Retire(*r);
            }
        }
        return;
    }

    Vector2 position = Input::MousePosition();
    Record* left = Find(kMouseLeft);
    if (left)
        Move(*left, position);
    else
        left = &Create(kMouseLeft, position);
    Node* current = Raycast(*left);
    left->data.scrollDelta = Input::MouseScrollDelta();
    EnterExit(*left, current);

    for (int b = 0; b < 3; ++b) {
        // Buttons 0, 1, 2 become ids -1, -2, -3.
        int id = -1 - b;
        Record* r = b == 0 ? left : Find(id);
        if (Input::GetMouseButtonDown(b)) {
            // A new press while the old one is open: the old one ends as canceled, without a
            // click.
            if (r && r->data.pressed) Release(*r, nullptr, true);
            if (!r) r = &Create(id, position);
            if (r != left) {
                Move(*r, position);
                // Right and middle share the left record's raycast, since the mouse has one
                // position.
                r->data.pointerCurrentRaycast = current;
            }
            Press(*r, current);
            continue;
        }
        if (!r) continue;
        if (r != left) {
            Move(*r, position);
            r->data.pointerCurrentRaycast = current;
        }
        // A button that is no longer held but reported no up this frame is released as canceled,
        // so it cannot click.
        if (Input::GetMouseButtonUp(b) || (r->data.pressed && !Input::GetMouseButton(b)))
            Release(*r, current, !Input::GetMouseButtonUp(b));
        else
            Drag(*r);
        // Right and middle records last as long as their press; the left one stays for hover.
        if (r != left && !r->data.pressed) Retire(*r);
    }

    // Uses the node hit before the button handlers ran; if one of them destroyed it, the dispatch
    // finds it not live.
    if (!left->data.scrollDelta.Exact({0, 0}))
        SendUp(current, left->data, &IScrollHandler::OnScroll);
}

void EventSystem::Process() {
    // Frees last frame's retired records, so pointers to them end here.
    retired_.clear();
    ProcessTouches();
    ProcessMouse();
    // A held pointer keeps frames coming even if nothing else asks for them.
    if (AnyPointerPressed())
        if (Engine* engine = engine_ ? engine_ : Engine::Current()) engine->RequestFrames(1);
}

PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    Record* r = Find(pointerId);
    return r ? &r->data : nullptr;
}

std::vector<PointerEventData*> EventSystem::PointerRecords() const {
    std::vector<PointerEventData*> out;
    // Two passes over records_, touches and then mouse, each keeping creation order.
    for (bool mouse : {false, true})
        for (const auto& r : records_)
            if (IsMouseId(r->data.pointerId) == mouse) out.push_back(&r->data);
    return out;
}

bool EventSystem::IsPointerOverNode(int pointerId) const {
    Record* r = Find(pointerId);
    // Checked again because the node may have been deactivated since the raycast.
    return r && EventDispatch::IsLive(r->data.pointerCurrentRaycast.Get());
}

bool EventSystem::IsAnyPointerOverNode() const {
    return std::any_of(records_.begin(), records_.end(), [](const auto& r) {
        return EventDispatch::IsLive(r->data.pointerCurrentRaycast.Get());
    });
}

Node* EventSystem::CurrentSelectedNode() const {
    return selected_.Get();
}

bool EventSystem::AnyPointerPressed() const {
    return std::any_of(records_.begin(), records_.end(),
                       [](const auto& r) { return r->data.pressed; });
}

void EventSystem::SetSelectedNode(Node* node) {
    // Calls made from inside OnDeselect or OnSelect are ignored, which prevents recursion.
    if (selecting_ || selected_.Get() == node) return;
    selecting_ = true;
    Node* old = selected_.Get();
    // Changed before the handlers run, so both see the new selection. Either node may be null;
    // Execute then calls nothing.
    selected_ = node;
    EventDispatch::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    EventDispatch::Execute<ISelectHandler>(node, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

}  // namespace engine
