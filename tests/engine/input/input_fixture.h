/*
 * Feeds injected events to an InputSystem, whose EventSystem asks RectRaycaster for hits and calls
 * the handler components on the nodes. The handlers end in Recorder::Rec(), which appends a line
 * to the list behind `g_log`. InputTest points `g_log` at its own `log` while it lives and steps
 * the engine by a fixed sixtieth of a second, so frame counts in tests are also times.
 */
#pragma once
// A small world for input tests: an engine with an input system, an injector, a rectangle
// raycaster and handler components that write what they receive into a shared log.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/event_handlers.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"
#include "engine/input/raycaster.h"
#include "engine/platform/screen.h"

namespace input_test {

using namespace engine;

// Null outside an InputTest; Rec() then skips the log line.
inline std::vector<std::string>* g_log = nullptr;

// Hits every registered rectangle under the point (of nodes not yet gone); the event system does
// the sorting.
class RectRaycaster : public Raycaster {
  public:
    struct Area {
        Ref<Node> node;
        Rect rect;
        int sortingOrder;
        int depth;
    };
    RectRaycaster() { Raycasters::Add(this); }
    ~RectRaycaster() override { Raycasters::Remove(this); }

    void Add(Node* node, Rect rect, int sortingOrder = 0, int depth = 0) {
        areas.push_back({node, rect, sortingOrder, depth});
    }
    // Hits go out in registration order, which is what decides between hits of equal order and
    // depth.
    void Raycast(Vector2 screen, std::vector<RaycastHit>& hits) override {
        for (const Area& a : areas)
            if (a.node && a.rect.Contains(screen))
                hits.push_back({a.node.Get(), a.sortingOrder, a.depth});
    }
    bool IsRaycasterActive() const override { return active; }

    std::vector<Area> areas;
    bool active = true;
};

using Callback = std::function<void(PointerEventData&)>;

class Recorder : public Component {
  public:
    explicit Recorder(std::string tag = {}) : tag_(std::move(tag)) {}
    Callback on;  // runs after the log line, for every event this component gets

  protected:
    // The prefix is the tag if there is one, otherwise the node's name: a Press on N logs
    // "N.Down", one tagged "first" logs "first.Down". The line is written before `on` runs, so a
    // callback that destroys or disables something does not change it.
    void Rec(const char* event, PointerEventData& data) {
        if (g_log) g_log->push_back((tag_.empty() ? GetNode()->Name() : tag_) + "." + event);
        if (on) on(data);
    }

  private:
    std::string tag_;
};

class Hover : public Recorder, public IPointerEnterHandler, public IPointerExitHandler {
  public:
    using Recorder::Recorder;
    void OnPointerEnter(PointerEventData& d) override { Rec("Enter", d); }
    void OnPointerExit(PointerEventData& d) override { Rec("Exit", d); }
};

class Press : public Recorder, public IPointerDownHandler, public IPointerUpHandler {
  public:
    using Recorder::Recorder;
    void OnPointerDown(PointerEventData& d) override { Rec("Down", d); }
    void OnPointerUp(PointerEventData& d) override { Rec("Up", d); }
};

class Clicker : public Recorder, public IPointerClickHandler {
  public:
    using Recorder::Recorder;
    void OnPointerClick(PointerEventData& d) override {
        // Copied here because the record changes after the call.
        draggingAtClick = d.dragging;
        Rec("Click", d);
    }
    bool draggingAtClick = false;
};

class Dragger : public Recorder,
                public IInitializePotentialDragHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
  public:
    using Recorder::Recorder;
    void OnInitializePotentialDrag(PointerEventData& d) override {
        // Init comes at the press, before the distance is tested, so the switch already holds for
        // the first move.
        if (!useThreshold) d.useDragThreshold = false;
        Rec("Init", d);
    }
    void OnBeginDrag(PointerEventData& d) override { Rec("Begin", d); }
    void OnDrag(PointerEventData& d) override { Rec("Drag", d); }
    void OnEndDrag(PointerEventData& d) override { Rec("End", d); }
    bool useThreshold = true;
};

class Scroller : public Recorder, public IScrollHandler {
  public:
    using Recorder::Recorder;
    void OnScroll(PointerEventData& d) override {
        lastDelta = d.scrollDelta;
        Rec("Scroll", d);
    }
    Vector2 lastDelta;
};

class InputTest : public ::testing::Test {
  protected:
    // Time and Screen are static state shared by the tests of the process, so each test sets them
    // back.
    InputTest() {
        Time::ResetForTests();
        Screen::ResetForTests();
        engine.SetFixedDeltaTime(1.0 / 60);
        g_log = &log;
    }
    // Runs before the members are destroyed, so a handler called while the engine goes down finds
    // null instead of a dying log.
    ~InputTest() override { g_log = nullptr; }

    // Runs one frame.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) engine.Step(1.0 / 60);
    }
    // The log lines since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
    Node* Root(const std::string& name) { return engine.GetScene().CreateRoot(name); }

    // The order of these members matters: `input` needs `engine`, and `in` and `events` need
    // `input`. Destruction runs in reverse, so `log` goes last.
    std::vector<std::string> log;
    Engine engine;
    InputSystem input{engine};
    InputInjector in{&input};
    EventSystem& events = input.GetEventSystem();
    RectRaycaster ray;
};

using Lines = std::vector<std::string>;

}  // namespace input_test
