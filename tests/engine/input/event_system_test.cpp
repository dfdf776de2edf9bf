/*
 * Drives the event system with injected input, one frame at a time, and checks which handler
 * components are called, in what order, and what the pointer records hold. A test puts nodes under
 * rectangles of the fake raycaster, queues events on `in`, runs them with Frame() and compares the
 * shared log with Take(). NextFrame() in a chain marks where a frame ends, so the count given to
 * Frame() has to match the chain. Take() empties the log, so an expectation covers the frames
 * since the previous one.
 */
#include "engine/core/object.h"
#include "tests/engine/input/input_fixture.h"

namespace input_test {
namespace {

// A node made by Area() can be hit itself, while one made by Root() or CreateChild() alone gets
// events just through its descendants.
class EventSystemTest : public InputTest {
  protected:
    // A node under `parent` (a root when null) that the raycaster hits in `area`.
    Node* Area(const std::string& name, Rect area, Node* parent = nullptr, int order = 0,
               int depth = 0) {
        Node* n = parent ? parent->CreateChild(name) : Root(name);
        ray.Add(n, area, order, depth);
        return n;
    }
};

// Rectangles are x, y, width and height: kA spans x 0 to 10 and kB x 20 to 30. So {5, 5} is in kA,
// {25, 5} in kB, and {50, 50} or {60, 60} in neither.
const Rect kA{0, 0, 10, 10};
const Rect kB{20, 0, 10, 10};

TEST_F(EventSystemTest, EnterAndExitFollowTheHierarchy) {
    // Neither Root nor A has an area; they are entered because the hit node lies below them, child
    // before parent.
    Node* root = Root("Root");
    root->AddComponent<Hover>();
    Node* a = root->CreateChild("A");
    a->AddComponent<Hover>();
    Area("A1", kA, a)->AddComponent<Hover>();
    Area("B", kB, root)->AddComponent<Hover>();

    in.MouseMove({5, 5});
    Frame();
    EXPECT_EQ(Take(), (Lines{"A1.Enter", "A.Enter", "Root.Enter"}));
    // The nearest common ancestor of A1 and B is Root. Exits run from A1 up to just below it, then
    // enters run from B up to just below it.
    in.MouseMove({25, 5});
    Frame();
    EXPECT_EQ(Take(), (Lines{"A1.Exit", "A.Exit", "B.Enter"})) << "Root is still hovered";
    in.MouseMove({26, 6});
    Frame();
    EXPECT_EQ(Take(), Lines{});
    in.MouseMove({50, 50});
    Frame();
    EXPECT_EQ(Take(), (Lines{"B.Exit", "Root.Exit"}));
}

TEST_F(EventSystemTest, TouchEntersAtThePressAndExitsAfterTheRelease) {
    Node* n = Area("N", kA);
    n->AddComponent<Hover>();
    n->AddComponent<Press>();
    n->AddComponent<Clicker>();
    // Tap takes two frames, the press and the release. The finger has no position before the
    // press, so Enter comes with it and ahead of Down; Exit comes last, after Click.
    in.Tap(0, {5, 5});
    Frame();
    EXPECT_EQ(Take(), (Lines{"N.Enter", "N.Down"}));
    Frame();
    EXPECT_EQ(Take(), (Lines{"N.Up", "N.Click", "N.Exit"}));
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverThePressedNode) {
    struct Case {
        const char* name;
        Vector2 releaseAt;
        Lines atRelease;
    };
    // Up goes to the pressed node wherever the finger is lifted; just the click depends on the
    // place. Other has a click handler but was not pressed, so it gets no click either.
    const Case cases[] = {
        {"released over it", {6, 5}, {"Btn.Up", "Btn.Click"}},
        {"released over another button", {25, 5}, {"Btn.Up"}},
        {"released over nothing", {60, 60}, {"Btn.Up"}},
    };
    Node* btn = Area("Btn", kA);
    btn->AddComponent<Press>();
    btn->AddComponent<Clicker>();
    Area("Other", kB)->AddComponent<Clicker>();
    for (const Case& c : cases) {
        // Away and back again: leaving alone does not spoil the click.
        in.TouchDown(0, {5, 5}).NextFrame().TouchMove(0, {25, 5}).NextFrame();
        in.TouchMove(0, c.releaseAt).NextFrame().TouchUp(0, c.releaseAt);
        // Covers the press, the move to Other and the move to `releaseAt`; the release is left for
        // the fourth frame so that its lines can be checked apart.
        Frame(3);
        EXPECT_EQ(Take(), Lines{"Btn.Down"}) << c.name;
        Frame();
        EXPECT_EQ(Take(), c.atRelease) << c.name;
    }
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerAbove) {
    Node* g = Root("G");
    auto* click = g->AddComponent<Clicker>();
    g->AddComponent<Dragger>();
    Node* p = g->CreateChild("P");
    auto* press = p->AddComponent<Press>();
    // C has the area but no handler. Each kind of event searches upward from it by itself: the
    // down stops at P, while the click and drag handlers are found at G.
    Node* c = Area("C", kA, p);

    in.TouchDown(0, {5, 5});
    Frame();
    EXPECT_EQ(Take(), (Lines{"P.Down", "G.Init"}));
    PointerEventData* d = events.GetPointerData(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->pointerPress.Get(), p);
    EXPECT_EQ(d->rawPointerPress.Get(), c);
    EXPECT_EQ(d->pointerDrag.Get(), g);
    EXPECT_EQ(d->pointerCurrentRaycast.Get(), c);
    in.TouchUp(0, {5, 5});
    Frame();
    EXPECT_EQ(Take(), Lines{"P.Up"}) << "the click handler is G, not the pressed P";

    // Without a down handler the nearest click handler is the pressed node.
    press->SetEnabled(false);
    in.Tap(0, {5, 5});
    Frame(2);
    EXPECT_EQ(Take(), (Lines{"G.Init", "G.Click"}));
    click->SetEnabled(false);
    in.Tap(0, {5, 5});
    Frame(2);
    EXPECT_EQ(Take(), Lines{"G.Init"});
}

TEST_F(EventSystemTest, EveryEnabledHandlerOfTheNodeReceives) {
    Node* n = Area("N", kA);
    n->AddComponent<Press>("first");
    // A disabled component in the middle is skipped without stopping the one after it.
    n->AddComponent<Press>("off")->SetEnabled(false);
    n->AddComponent<Press>("second");
    in.TouchDown(0, {5, 5});
    Frame();
    EXPECT_EQ(Take(), (Lines{"first.Down", "second.Down"}));
}

// The front-most hit is picked by sorting order, then depth, then registration. Events go up from
// that node and not to a node behind it, so Blocker swallows the press although Back has a
// handler.
TEST_F(EventSystemTest, OnlyTheFrontMostHitCounts) {
    struct Layer {
        const char* name;
        int order, depth;
        bool handles;
    };
    struct Case {
        const char* what;
        std::vector<Layer> layers;  // registered in this order, all over the same point
        Lines expected;
    };
    const Case cases[] = {
        {"a front node without handlers blocks",
         {{"Back", 0, 0, true}, {"Blocker", 1, 0, false}},
         {}},
        {"same order: higher depth in front",
         {{"Low", 0, 1, true}, {"High", 0, 2, true}},
         {"High.Down"}},
        {"sorting order beats depth", {{"Deep", 0, 9, true}, {"Top", 1, 0, true}}, {"Top.Down"}},
        {"ties keep the raycaster's order",
         {{"First", 0, 0, true}, {"Second", 0, 0, true}},
         {"First.Down"}},
    };
    for (const Case& c : cases) {
        ray.areas.clear();
        std::vector<Node*> made;
        for (const Layer& l : c.layers) {
            Node* n = Area(l.name, kA, nullptr, l.order, l.depth);
            if (l.handles) n->AddComponent<Press>();
            made.push_back(n);
        }
        in.Tap(0, {5, 5});
        Frame();
        EXPECT_EQ(Take(), c.expected) << c.what;
        // Runs the second half of the tap and drops its Up line, so the next case starts with the
        // finger lifted and an empty log.
        Frame();
        Take();
        for (Node* n : made) Object::Destroy(n);
    }
}

TEST_F(EventSystemTest, InactiveRaycastersAndNodesAreNotHit) {
    Area("N", kA)->AddComponent<Press>();
    // Sorting order 5 would put Hidden in front of N. The fake raycaster does not look at the
    // active state, so the event system has to pass over the node.
    Node* hidden = Area("Hidden", kA, nullptr, 5);
    hidden->AddComponent<Press>();
    hidden->SetActive(false);
    in.Tap(0, {5, 5});
    Frame(2);
    EXPECT_EQ(Take(), (Lines{"N.Down", "N.Up"}));

    ray.active = false;
    in.Tap(0, {5, 5});
    Frame(2);
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(EventSystemTest, DragBeginsAtTheThresholdAndFollowsMovingFrames) {
    Area("D", {0, 0, 100, 100})->AddComponent<Dragger>();
    in.TouchDown(0, {10, 10});
    Frame();
    EXPECT_EQ(Take(), Lines{"D.Init"});

    in.TouchMove(0, {19, 10});
    Frame();
    EXPECT_EQ(Take(), Lines{}) << "9 pixels: below the threshold";
    // The distance is measured from the press at x 10 and the limit is inclusive: 20 - 10 = 10 is
    // enough. Begin and the first Drag come in the same frame.
    in.TouchMove(0, {20, 10});
    Frame();
    EXPECT_EQ(Take(), (Lines{"D.Begin", "D.Drag"})) << "10 pixels from the press";
    EXPECT_TRUE(events.GetPointerData(0)->dragging);
    Frame();
    EXPECT_EQ(Take(), Lines{}) << "no drag in a frame without movement";
    in.TouchMove(0, {21, 10});
    Frame();
    EXPECT_EQ(Take(), Lines{"D.Drag"});
    in.TouchMove(0, {11, 10});
    Frame();
    EXPECT_EQ(Take(), Lines{"D.Drag"}) << "back near the press position: still dragging";
    in.TouchUp(0, {11, 10});
    Frame();
    EXPECT_EQ(Take(), Lines{"D.End"});
}

TEST_F(EventSystemTest, DragThresholdSettingAndSwitch) {
    struct Case {
        float threshold;
        bool useThreshold;
        float move;
        bool drags;
    };
    // Each row presses at x 10 and moves once to 10 + `move`: 29 stays below a threshold of 30,
    // while 30 reaches it. With the threshold switched off for the press, one pixel is enough
    // although the setting is still 30.
    const Case cases[] = {
        {30, true, 29, false},
        {30, true, 30, true},
        {0, true, 1, true},
        {30, false, 1, true},
    };
    auto* d = Area("D", {0, 0, 100, 100})->AddComponent<Dragger>();
    for (const Case& c : cases) {
        events.SetPixelDragThreshold(c.threshold);
        // Has to be set before the press, because Dragger passes it to the record when it gets
        // Init.
        d->useThreshold = c.useThreshold;
        in.TouchDown(0, {10, 10}).NextFrame().TouchMove(0, {10 + c.move, 10}).NextFrame();
        in.TouchUp(0, {10 + c.move, 10});
        Frame(3);
        Lines expected = c.drags ? Lines{"D.Init", "D.Begin", "D.Drag", "D.End"} : Lines{"D.Init"};
        EXPECT_EQ(Take(), expected) << "threshold " << c.threshold << " move " << c.move;
    }
}

TEST_F(EventSystemTest, ClickAfterADragOnTheSameNodeSaysItWasDragging) {
    // Click and drag handler sit on the same node, so the drag does not end the press. The click
    // is sent before End, while the record still says dragging.
    Node* n = Area("N", {0, 0, 100, 100});
    auto* click = n->AddComponent<Clicker>();
    n->AddComponent<Dragger>();
    in.TouchDown(0, {10, 10}).NextFrame().TouchMove(0, {40, 10}).NextFrame().TouchUp(0, {40, 10});
    Frame(3);
    EXPECT_EQ(Take(), (Lines{"N.Init", "N.Begin", "N.Drag", "N.Click", "N.End"}));
    EXPECT_TRUE(click->draggingAtClick);
    EXPECT_EQ(events.GetPointerData(0), nullptr) << "the record is retired";

    in.Tap(0, {10, 10});
    Frame(2);
    EXPECT_EQ(Take(), (Lines{"N.Init", "N.Click"}));
    EXPECT_FALSE(click->draggingAtClick);
}

TEST_F(EventSystemTest, DraggingAParentEndsThePressOfTheChild) {
    Node* list = Root("List");
    list->AddComponent<Dragger>();
    // The press belongs to Btn and the drag to its parent. Once the drag begins, 20 pixels from
    // the press, the press is taken from Btn.
    Node* btn = Area("Btn", kA, list);
    btn->AddComponent<Press>();
    btn->AddComponent<Clicker>();

    in.TouchDown(0, {5, 5});
    Frame();
    EXPECT_EQ(Take(), (Lines{"Btn.Down", "List.Init"}));
    in.TouchMove(0, {5, 25});
    Frame();
    EXPECT_EQ(Take(), (Lines{"List.Begin", "Btn.Up", "List.Drag"}));
    EXPECT_TRUE(Input::IsPointerHeld(0)) << "the button sees Up while the finger is down";
    // The finger returns to the button before it lifts, but the press was given up when the drag
    // began and does not come back.
    in.TouchMove(0, {5, 5}).NextFrame().TouchUp(0, {5, 5});
    Frame(2);
    EXPECT_EQ(Take(), (Lines{"List.Drag", "List.End"})) << "no second Up, no click";
}

TEST_F(EventSystemTest, CanceledTouchGetsUpAndEndDragButNoClick) {
    Node* n = Area("N", {0, 0, 100, 100});
    n->AddComponent<Press>();
    n->AddComponent<Clicker>();
    n->AddComponent<Dragger>();
    // With a normal release N would also get a click between Up and End, as it holds both handlers
    // and the finger is still over it.
    in.TouchDown(0, {10, 10}).NextFrame().TouchMove(0, {30, 10}).NextFrame().TouchCancel(0);
    Frame(3);
    EXPECT_EQ(Take(), (Lines{"N.Down", "N.Init", "N.Begin", "N.Drag", "N.Up", "N.End"}));
    EXPECT_EQ(events.GetPointerData(0), nullptr);
}

TEST_F(EventSystemTest, TwoFingersHaveTheirOwnRecords) {
    for (auto [name, area] : {std::pair{"A", kA}, std::pair{"B", kB}}) {
        Node* n = Area(name, area);
        n->AddComponent<Press>();
        n->AddComponent<Clicker>();
    }
    in.TouchDown(0, {5, 5}).TouchDown(1, {25, 5});
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.Down", "B.Down"}));
    PointerEventData* r0 = events.GetPointerData(0);
    PointerEventData* r1 = events.GetPointerData(1);
    ASSERT_TRUE(r0 && r1);
    EXPECT_NE(r0, r1);
    EXPECT_EQ(r0->pressPosition, Vector2(5, 5));
    EXPECT_EQ(r1->pressPosition, Vector2(25, 5));
    EXPECT_EQ(events.PointerRecords().size(), 2u);

    in.TouchMove(1, {27, 6});
    Frame();
    EXPECT_EQ(r1->delta, Vector2(2, 1));
    EXPECT_EQ(r0->delta, Vector2(0, 0));
    // After this frame the record of finger 1 is gone, so `r1` must not be read again; `r0` stays
    // the same object while finger 0 is held.
    in.TouchUp(1, {27, 6});
    Frame();
    EXPECT_EQ(Take(), (Lines{"B.Up", "B.Click"}));
    EXPECT_EQ(events.GetPointerData(1), nullptr);
    EXPECT_EQ(events.GetPointerData(0), r0);
    EXPECT_TRUE(r0->pressed);
    in.TouchUp(0, {5, 5});
    Frame();
    EXPECT_EQ(Take(), (Lines{"A.Up", "A.Click"}));
}

TEST_F(EventSystemTest, RecordIsLiveWhileThePointerIsDown) {
    PointerEventData* kept = nullptr;
    auto* d = Area("D", {0, 0, 200, 100})->AddComponent<Dragger>();
    // Keeps the record's address, not a copy; the loop below reads it after the handler has
    // returned.
    d->on = [&](PointerEventData& data) {
        if (data.dragging || data.IsPointerMoving()) kept = &data;
    };
    in.TouchDown(0, {10, 10}).NextFrame().TouchMove(0, {30, 10});
    Frame(2);
    ASSERT_NE(kept, nullptr);
    // The finger is at x 30 when the loop starts, so the moves are 5, 0 and 15; the repeated 35
    // shows that the delta goes back to zero. `before` is a copy because the record changes in
    // place.
    for (float x : {35.0f, 35.0f, 50.0f}) {
        Vector2 before = kept->position;
        in.TouchMove(0, {x, 10});
        Frame();
        EXPECT_EQ(kept->position, Vector2(x, 10));
        EXPECT_EQ(kept->delta, Vector2(x, 10) - before);
        EXPECT_EQ(kept->pressPosition, Vector2(10, 10));
        EXPECT_EQ(kept, events.GetPointerData(0));
    }
}

TEST_F(EventSystemTest, ClickCountAndTime) {
    std::vector<int> counts;
    std::vector<double> times;
    Node* n = Area("N", kA);
    n->AddComponent<Clicker>()->on = [&](PointerEventData& d) {
        counts.push_back(d.clickCount);
        times.push_back(d.clickTime);
    };
    double pressedAt = -1;
    n->AddComponent<Press>()->on = [&](PointerEventData&) {
        if (pressedAt < 0) pressedAt = Time::UnscaledTime();
    };
    // The two taps press in frames 1 and 3, close enough to count as 1 and 2. The third comes
    // about half a second after the last release and starts again at 1.
    in.Tap(0, {5, 5}).Tap(0, {5, 5});
    Frame(4);
    Frame(30);  // half a second
    in.Tap(0, {5, 5});
    Frame(2);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
    ASSERT_EQ(times.size(), 3u);
    EXPECT_DOUBLE_EQ(times[0], pressedAt) << "the click time is the press's";
}

TEST_F(EventSystemTest, HandlersMayDestroyOrDisableDuringDispatch) {
    Node* n = Area("N", kA);
    n->AddComponent<Press>("first");
    auto* second = n->AddComponent<Press>("second");
    // The first handler disables the second while the same Down is being sent, so the enabled
    // state has to be checked right before each call, not once for the list.
    n->GetComponents<Press>()[0]->on = [&](PointerEventData&) { second->SetEnabled(false); };
    n->AddComponent<Clicker>();
    in.TouchDown(0, {5, 5});
    Frame();
    EXPECT_EQ(Take(), Lines{"first.Down"}) << "disabled before its turn";

    Node* doomed = Area("Doomed", kB);
    doomed->AddComponent<Press>()->on = [&](PointerEventData&) { Object::Destroy(doomed); };
    doomed->AddComponent<Clicker>();
    // Finger 1 is used since finger 0 is still held from above. Its release finds the pressed node
    // destroyed: no Up or Click, but the record is removed all the same.
    in.TouchDown(1, {25, 5}).NextFrame().TouchUp(1, {25, 5});
    Frame(2);
    EXPECT_EQ(Take(), Lines{"Doomed.Down"}) << "a node being destroyed gets nothing more";
    EXPECT_EQ(events.GetPointerData(1), nullptr);
}

TEST_F(EventSystemTest, WheelGoesToTheNearestScrollHandler) {
    Node* outer = Root("Outer");
    auto* s = outer->AddComponent<Scroller>();
    // Inner is hit and has a handler, but not one for the wheel, so the search goes on to Outer.
    Area("Inner", kA, outer)->AddComponent<Press>();
    in.MouseMove({5, 5}).Wheel({0, 2});
    Frame();
    EXPECT_EQ(Take(), Lines{"Outer.Scroll"});
    EXPECT_EQ(s->lastDelta, Vector2(0, 2));
    in.MouseMove({50, 50}).Wheel({0, 1});
    Frame();
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(EventSystemTest, MouseButtonsHaveTheirOwnIdsAndOnlyTheLeftHovers) {
    Node* n = Area("N", kA);
    n->AddComponent<Hover>();
    n->AddComponent<Press>();
    n->AddComponent<Clicker>();
    std::vector<int> ids;
    for (auto* r : n->GetComponents<Recorder>())
        r->on = [&](PointerEventData& d) { ids.push_back(d.pointerId); };
    in.MouseMove({5, 5}).NextFrame().MouseDown(1, {5, 5});
    Frame(2);
    ASSERT_NE(events.GetPointerData(kMouseRight), nullptr);
    EXPECT_EQ(events.GetPointerData(kMouseRight)->button, PointerEventData::Button::Right);
    in.MouseUp(1, {5, 5});
    Frame();
    EXPECT_EQ(Take(), (Lines{"N.Enter", "N.Down", "N.Up", "N.Click"}));
    // Hover belongs to the left button's record even though that button is not pressed; Down, Up
    // and Click carry the id of the right one.
    EXPECT_EQ(ids, (std::vector<int>{kMouseLeft, kMouseRight, kMouseRight, kMouseRight}));
    EXPECT_EQ(events.GetPointerData(kMouseRight), nullptr);
    EXPECT_NE(events.GetPointerData(kMouseLeft), nullptr) << "the hover record stays";
}

TEST_F(EventSystemTest, PointerOverUiAndFramesWhileDown) {
    Area("N", kA);
    Frame();
    EXPECT_FALSE(engine.NeedsFrame());
    in.TouchDown(0, {5, 5});
    Frame();
    EXPECT_TRUE(events.IsPointerOverNode(0));
    EXPECT_FALSE(events.IsPointerOverNode(kMouseLeft)) << "no mouse seen";
    EXPECT_TRUE(events.IsAnyPointerOverNode());
    EXPECT_TRUE(events.AnyPointerPressed());
    // No events are queued in this loop, so the request comes from the held finger alone.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(engine.NeedsFrame()) << "held pointers keep frames coming";
        Frame();
    }
    in.TouchMove(0, {50, 50});
    Frame();
    EXPECT_FALSE(events.IsPointerOverNode(0));
    in.TouchUp(0, {50, 50});
    Frame();
    EXPECT_FALSE(engine.NeedsFrame());
}

class Selectable : public Press, public ISelectHandler, public IDeselectHandler {
  public:
    void OnPointerDown(PointerEventData& d) override {
        // The base call comes first so that Down is logged before the Select that
        // SetSelectedNode() triggers.
        Press::OnPointerDown(d);
        EventSystem::Current()->SetSelectedNode(GetNode());
    }
    void OnSelect() override { g_log->push_back(GetNode()->Name() + ".Select"); }
    void OnDeselect() override { g_log->push_back(GetNode()->Name() + ".Deselect"); }
};

TEST_F(EventSystemTest, PressElsewhereDeselects) {
    Node* field = Area("Field", kA);
    field->AddComponent<Selectable>();
    in.Tap(0, {5, 5});
    Frame(2);
    EXPECT_EQ(Take(), (Lines{"Field.Down", "Field.Select", "Field.Up"}));
    EXPECT_EQ(events.CurrentSelectedNode(), field);
    in.Tap(0, {5, 5});
    Frame(2);
    EXPECT_EQ(Take(), (Lines{"Field.Down", "Field.Up"})) << "pressing it again keeps it";
    // No node is hit here and no handler runs, so the selection is cleared by the event system
    // itself.
    in.Tap(0, {50, 50});
    Frame(2);
    EXPECT_EQ(Take(), Lines{"Field.Deselect"});
    EXPECT_EQ(events.CurrentSelectedNode(), nullptr);
}

}  // namespace
}  // namespace input_test
