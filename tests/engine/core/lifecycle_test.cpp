/*
 * Runs an engine through activation, frame steps, pausing, reparenting and destruction, and
 * compares the hooks that components received, in order, with an expected list. Probe components
 * append a line per hook to the fixture's log through g_log. A test changes the scene or calls
 * Step(), then Take() hands over the lines and empties the log, so an expectation covers just what
 * happened since the previous Take(). Callbacks on a probe let a test act from inside a hook, for
 * instance to destroy a node in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// Set between SetUp() and TearDown(). The fixture's engine is destroyed after TearDown(), so a
// hook run at that point finds null here and records nothing.
std::vector<std::string>* g_log = nullptr;

// Records every hook as "<tag>.<Hook>".
class Probe : public Component {
  public:
    // A lower order runs earlier within a batch or frame phase: -100 comes before the default 0.
    explicit Probe(std::string tag, int order = 0) : tag_(std::move(tag)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    // The callbacks run after their hook is recorded, so the hook's own line precedes the lines of
    // anything the callback triggers. An empty callback is skipped.
    std::function<void()> onUpdate;
    std::function<void()> onAwake;
    std::function<void()> onStart;

  protected:
    void Awake() override {
        Rec("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override {
        Rec("Start");
        if (onStart) onStart();
    }
    void Update() override {
        Rec("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
    void OnApplicationPause(bool p) override { Rec(p ? "Pause" : "Resume"); }

  private:
    void Rec(const char* hook) {
        if (g_log) g_log->push_back(tag_ + "." + hook);
    }
    std::string tag_;
    int order_;
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Time is static and would carry over from one test to the next. Tests below compare
        // FrameCount() with 1 and 2, which holds only if counting restarts here.
        Time::ResetForTests();
        g_log = &log;
    }
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    // Declared before engine so that it is destroyed after it. The scene reference below likewise
    // needs engine to be constructed first.
    std::vector<std::string> log;
    Engine engine;
    Scene& scene = engine.GetScene();
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, FirstFrameOrderRespectsExecutionOrderThenSceneOrder) {
    Node* root = scene.CreateRoot("Root");
    // Adding to an active node wakes the component inside the call, so "a" wakes before "first"
    // despite its higher order. Execution order takes over in Step(), where the Starts come first,
    // then the Updates, then the LateUpdates.
    root->AddComponent<Probe>("a");
    root->CreateChild("Child")->AddComponent<Probe>("first", -100);
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable", "first.Awake", "first.OnEnable"}));
    engine.Step(0.016);
    EXPECT_EQ(Take(), (Lines{"first.Start", "a.Start", "first.Update", "a.Update",
                             "first.LateUpdate", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, BatchActivationWakesByExecutionOrder) {
    Node* holder = scene.CreateRoot("Holder");
    holder->SetActive(false);
    holder->AddComponent<Probe>("late");
    holder->CreateChild("App")->AddComponent<Probe>("app", -1000);
    EXPECT_TRUE(Take().empty());  // inactive: nothing wakes
    // Both probes wake in this one call, so they are sorted together: "app" at -1000 precedes
    // "late" at 0 although its node is the child. Each probe gets Awake and OnEnable before the
    // next one wakes.
    holder->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"app.Awake", "app.OnEnable", "late.Awake", "late.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesActiveDescendantsOnly) {
    Node* parent = scene.CreateRoot("P");
    parent->AddComponent<Probe>("p");
    Node* on = parent->CreateChild("On");
    on->AddComponent<Probe>("on");
    Node* off = parent->CreateChild("Off");
    off->AddComponent<Probe>("off");
    // "off" is silenced through its node and "disabled" through its own enabled flag. Toggling the
    // parent must leave both states alone, so neither probe shows up in the lists below.
    off->SetActive(false);
    auto* disabled = on->AddComponent<Probe>("disabled");
    disabled->SetEnabled(false);
    engine.Step(0.016);
    Take();

    parent->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"p.OnDisable", "on.OnDisable"}));
    // The parent's switch changes the effective state of "On" but not its own flag, which is what
    // lets it come back when the parent does.
    EXPECT_FALSE(on->ActiveInHierarchy());
    EXPECT_TRUE(on->ActiveSelf());

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"p.OnEnable", "on.OnEnable"}));
    engine.Step(0.016);
    // No Start lines here: both probes had theirs in the Step() above, and enabling again does not
    // repeat it.
    EXPECT_EQ(Take(), (Lines{"p.Update", "on.Update", "p.LateUpdate", "on.LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeRunsOnFirstActivationEvenWhenDisabled) {
    Node* n = scene.CreateRoot("N");
    n->SetActive(false);
    auto* p = n->AddComponent<Probe>("x");
    // Awake follows the activation of the node, while OnEnable and Start also need the component
    // to be enabled. That is why the first activation logs Awake alone.
    p->SetEnabled(false);
    n->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"x.Awake"}));
    engine.Step(0.016);
    EXPECT_TRUE(Take().empty());  // no Start while disabled
    p->SetEnabled(true);
    EXPECT_EQ(Take(), (Lines{"x.OnEnable"}));
    engine.Step(0.016);
    EXPECT_EQ(Take(), (Lines{"x.Start", "x.Update", "x.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    Node* n = scene.CreateRoot("N");
    auto* spawner = n->AddComponent<Probe>("s");
    spawner->onUpdate = [&] {
        // The frame check makes the spawn happen once, in the second Step(). Awake and OnEnable
        // run inside AddComponent, in the middle of the spawner's Update, while Start, Update and
        // LateUpdate wait for the third Step().
        if (Time::FrameCount() == 2) n->CreateChild("Spawned")->AddComponent<Probe>("new");
    };
    engine.Step(0.016);
    Take();
    engine.Step(0.016);
    EXPECT_EQ(Take(), (Lines{"s.Update", "new.Awake", "new.OnEnable", "s.LateUpdate"}));
    engine.Step(0.016);
    EXPECT_EQ(Take(),
              (Lines{"new.Start", "s.Update", "new.Update", "s.LateUpdate", "new.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringFrameTakesEffectAtItsEnd) {
    Node* a = scene.CreateRoot("A");
    auto* pa = a->AddComponent<Probe>("a");
    Node* b = scene.CreateRoot("B");
    b->AddComponent<Probe>("b");
    Node* child = b->CreateChild("C");
    child->AddComponent<Probe>("c");
    Ref<Node> bRef = b;
    Ref<Probe> paRef = pa;
    engine.Step(0.016);
    Take();

    pa->onUpdate = [&] {
        Object::Destroy(b);
        EXPECT_TRUE(bRef);  // still there until the end of the frame
    };
    engine.Step(0.016);
    // The doomed subtree still gets its Update and LateUpdate. At the end of the frame OnDisable
    // runs for parent and child before either gets OnDestroy.
    EXPECT_EQ(Take(),
              (Lines{"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                     "c.LateUpdate", "b.OnDisable", "c.OnDisable", "b.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(bRef);
    // An emptied handle still differs from one that was never set: it tests false, yet reports
    // that it once had a target.
    EXPECT_TRUE(bRef.IsDangling());
    EXPECT_EQ(scene.RootCount(), 1u);

    pa->onUpdate = nullptr;
    Object::Destroy(pa);  // outside a frame: at once
    EXPECT_EQ(Take(), (Lines{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(paRef);
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
}

TEST_F(LifecycleTest, DeactivatedDuringAwakeSkipsLaterHooks) {
    Node* n = scene.CreateRoot("N");
    n->SetActive(false);
    auto* first = n->AddComponent<Probe>("first", -1);
    n->AddComponent<Probe>("second");
    // With order -1 this runs before "second" wakes. The node is off again by the time Awake
    // returns, so "first" misses its OnEnable and "second" is not woken at all.
    first->onAwake = [n] { n->SetActive(false); };
    n->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"first.Awake"}));
    first->onAwake = nullptr;
    n->SetActive(true);
    // "first" resumes at OnEnable because its Awake is already done; "second" gets both hooks now.
    EXPECT_EQ(Take(), (Lines{"first.OnEnable", "second.Awake", "second.OnEnable"}));
}

TEST_F(LifecycleTest, PauseReachesRunningComponents) {
    Node* n = scene.CreateRoot("N");
    n->AddComponent<Probe>("on");
    n->AddComponent<Probe>("off")->SetEnabled(false);
    Take();
    engine.SetPaused(true);
    // The repeated call changes nothing, so it must not send a second Pause.
    engine.SetPaused(true);
    engine.SetPaused(false);
    EXPECT_EQ(Take(), (Lines{"on.Pause", "on.Resume"}));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    Node* a = scene.CreateRoot("A");
    Node* hidden = scene.CreateRoot("Hidden");
    hidden->SetActive(false);
    Node* mover = a->CreateChild("Mover");
    mover->AddComponent<Probe>("m");
    Take();
    // The mover's own flag stays on. It is the inactive new parent that disables it, and moving
    // back under "A" enables it again.
    mover->SetParent(hidden);
    EXPECT_EQ(Take(), (Lines{"m.OnDisable"}));
    // Path lookup also reaches nodes under an inactive parent.
    EXPECT_EQ(scene.Find("Hidden/Mover"), mover);
    EXPECT_EQ(scene.Find("A/Mover"), nullptr);
    mover->SetParent(a);
    EXPECT_EQ(Take(), (Lines{"m.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentsInSceneIncludeInactiveDepthFirst) {
    Node* r1 = scene.CreateRoot("R1");
    r1->AddComponent<Probe>("r1");
    Node* c = r1->CreateChild("C");
    c->SetActive(false);
    c->AddComponent<Probe>("c");
    scene.CreateRoot("R2")->AddComponent<Probe>("r2");
    auto all = scene.GetComponentsInScene<Probe>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->GetNode(), r1);
    EXPECT_EQ(all[1]->GetNode(), c);
    // Unlike the scene-wide search, this one leaves out the inactive "C". The one result is the
    // probe on r1 itself, since the search includes the starting node.
    EXPECT_EQ(r1->GetComponentsInChildren<Probe>().size(), 1u);
}

}  // namespace

namespace {
TEST_F(LifecycleTest, AThrowingStartLeavesTheRestForTheNextFrame) {
    Node* n = scene.CreateRoot("N");
    auto* bad = n->AddComponent<Probe>("bad", -1);
    n->AddComponent<Probe>("good");
    bad->onStart = [] { throw std::runtime_error("broken"); };
    Take();
    // The exception leaves Step() at once: "good" is not started and no Update runs. In the next
    // frame "bad" is not started a second time, while "good" gets its delayed Start.
    EXPECT_THROW(engine.Step(0.016), std::runtime_error);
    EXPECT_EQ(Take(), (Lines{"bad.Start"}));
    engine.Step(0.016);
    EXPECT_EQ(Take(), (Lines{"good.Start", "bad.Update", "good.Update", "bad.LateUpdate",
                             "good.LateUpdate"}));
    // Destruction is deferred again inside the next frame, not left half-on.
    Ref<Node> ref = n;
    // A filled handle right after Destroy() shows that the engine knows it is inside a frame, even
    // though an earlier Step() was left by an exception.
    bad->onUpdate = [&] {
        Object::Destroy(n);
        EXPECT_TRUE(ref);
    };
    engine.Step(0.016);
    EXPECT_FALSE(ref);
}
}  // namespace

namespace {
TEST_F(LifecycleTest, ComponentsDestroyedBeforeTheirStartNeverStart) {
    Node* n = scene.CreateRoot("N");
    Object::Destroy(n->AddComponent<Probe>("gone"));  // outside a frame: freed at once
    Node* doomed = n->CreateChild("Doomed");
    doomed->AddComponent<Probe>("child");
    Object::Destroy(doomed);
    auto* spawner = n->AddComponent<Probe>("s");
    spawner->onUpdate = [&] {
        if (Time::FrameCount() != 1) return;
        // Created and destroyed within one frame: queued for a Start it must never get.
        Object::Destroy(n->CreateChild("Brief")->AddComponent<Probe>("brief"));
    };
    Take();
    engine.Step(0.016);
    // A component created in frame 1 would get its Start in frame 2, so a single step could not
    // show that "brief" is skipped.
    engine.Step(0.016);
    for (const auto& line : Take()) {
        EXPECT_EQ(line.find("gone.Start"), std::string::npos);
        EXPECT_EQ(line.find("child.Start"), std::string::npos);
        EXPECT_EQ(line.find("brief.Start"), std::string::npos);
    }
}
}  // namespace

namespace {
TEST_F(LifecycleTest, HooksThatDestroyOutsideAFrameNeverLeaveAHookOnFreedMemory) {
    // An Awake that destroys a later member of its own wake-up batch.
    Node* holder = scene.CreateRoot("Holder");
    holder->SetActive(false);
    // Order -1 puts the killer ahead of the victim in the batch, so the victim is freed while its
    // own wake-up is still pending.
    auto* killer = holder->AddComponent<Probe>("killer", -1);
    Node* victim = holder->CreateChild("Victim");
    victim->AddComponent<Probe>("victim");
    killer->onAwake = [victim] { Object::Destroy(victim); };
    Ref<Node> victimRef = victim;
    holder->SetActive(true);
    EXPECT_FALSE(victimRef);
    // The victim leaves no line at all, not even OnDestroy, because it was never woken.
    EXPECT_EQ(Take(), (Lines{"killer.Awake", "killer.OnEnable"}));

    // A hook that destroys its own node while it is being switched off.
    struct SelfDestruct : Component {
        // Runs while SetActive(false) is still working through the node. Outside a frame Destroy()
        // acts at once, so the node and this component go away beneath that call.
        void OnDisable() override { Object::Destroy(GetNode()); }
    };
    Node* self = scene.CreateRoot("Self");
    self->AddComponent<SelfDestruct>();
    self->AddComponent<Probe>("after");
    Ref<Node> selfRef = self;
    Take();
    self->SetActive(false);
    EXPECT_FALSE(selfRef);
    // "after" could be disabled by both SetActive(false) and the destruction, but must see
    // OnDisable exactly once.
    EXPECT_EQ(Take(), (Lines{"after.OnDisable", "after.OnDestroy"}));
}
}  // namespace
