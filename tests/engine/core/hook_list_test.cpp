// The frame's Update and LateUpdate lists: only classes with the hook are listed, and enabling,
// disabling, activation, destruction and moves in the hierarchy keep the lists in the order a
// full walk of the scene would give.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/scene/component_registry.h"

using namespace engine;

namespace {

// The test components have no link to the fixture, so they write through this pointer. It is null
// outside a running test, which is why each hook checks it first.
std::vector<std::string>* g_log = nullptr;

// Logs "<tag>.U" and "<tag>.L"; `onUpdate` runs inside its Update.
class Rec : public Component {
  public:
    explicit Rec(std::string tag, int order = 0) : tag_(std::move(tag)), order_(order) {}
    // Components with a lower value run earlier; equal values fall back on scene order.
    int ExecutionOrder() const override { return order_; }
    const std::string& Tag() const { return tag_; }
    std::function<void()> onUpdate;

  protected:
    void Update() override {
        if (g_log) g_log->push_back(tag_ + ".U");
        // Runs after the line is logged, so a component that changes the scene has already
        // recorded its own turn.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (g_log) g_log->push_back(tag_ + ".L");
    }

  private:
    std::string tag_;
    int order_;
};

// Overrides no hook at all, so any place it takes in a list comes from how it was created, not
// from what it does.
class Idle : public Component {};
class LateOnly : public Component {
  protected:
    void LateUpdate() override {
        if (g_log) g_log->push_back("late.L");
    }
};
// The override is private, so code outside the class cannot name it. That is the case the
// compile-time hook check has to get right.
class PrivateUpdate : public Component {
    void Update() override {
        if (g_log) g_log->push_back("private.U");
    }
};
class InheritsUpdate : public Rec {
  public:
    // Declares no hook itself: both come from Rec, and the check must see inherited overrides too.
    InheritsUpdate() : Rec("inherited") {}
};

// These checks run at compile time, so a mistake in hook detection stops the build before a list
// is ever filled.
static_assert(Component::HooksOf<Idle>() == 0);
static_assert(Component::HooksOf<LateOnly>() == Component::LateUpdateHook);
static_assert(Component::HooksOf<InheritsUpdate>() ==
              (Component::UpdateHook | Component::LateUpdateHook));
// A hook the check cannot name still counts: it is called rather than lost.
static_assert(Component::HooksOf<PrivateUpdate>() & Component::UpdateHook);

using Lines = std::vector<std::string>;

// Runs whole frames and returns the hooks they called as lines of text, so a test compares order
// and membership in one step. `log` belongs to the fixture, and g_log points at it only between
// SetUp and TearDown.
class HookListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::ResetForTests();
        g_log = &log;
    }
    void TearDown() override { g_log = nullptr; }
    Lines Frame() {
        // Drops lines logged outside a frame, so the result holds this one step only. The swap
        // then leaves the log empty for the next call.
        log.clear();
        engine.Step(1.0 / 60);
        Lines out;
        out.swap(log);
        return out;
    }
    // Only the Update lines.
    Lines Updates() {
        Lines out;
        for (auto& line : Frame())
            if (line.ends_with(".U")) out.push_back(line);
        return out;
    }
    Rec* Add(Node* node, const std::string& tag, int order = 0) {
        // The component's type is known here, so it is listed just for the hooks that Rec
        // overrides.
        return node->AddComponent<Rec>(tag, order);
    }
    Lines log;
    Engine engine;
    Scene& scene = engine.GetScene();
};

TEST_F(HookListTest, ClassesWithoutAHookAreNeverListed) {
    Node* root = scene.CreateRoot("Root");
    // Ten components without hooks would raise both counts below if they were listed.
    for (int i = 0; i < 10; ++i) root->CreateChild("Idle")->AddComponent<Idle>();
    root->AddComponent<LateOnly>();
    root->AddComponent<PrivateUpdate>();
    // Made by the registry's factory, as a scene file does.
    ComponentRegistry::Instance().Register<Idle>("HookListTestIdle");
    auto made = ComponentRegistry::Instance().Create("HookListTestIdle");
    ASSERT_TRUE(made);
    // The factory knows the concrete type it was registered with, so the hook set is already right
    // before the component is attached.
    EXPECT_EQ(made->HookSet(), 0);
    root->AttachComponent(std::move(made));
    // A component made outside Make cannot be looked at: it is listed for every hook.
    root->AttachComponent(std::make_unique<Idle>());

    // The component of unknown hooks is in both lists, but its inherited hooks log nothing, so it
    // shows only in the counts.
    EXPECT_EQ(Frame(), (Lines{"private.U", "late.L"}));
    const auto counts = scene.CountHookLists();
    EXPECT_EQ(counts.update, 2u);      // PrivateUpdate and the unknown one
    EXPECT_EQ(counts.lateUpdate, 2u);  // LateOnly and the unknown one
}

// Changes made by the first component's Update to the ones after it, in the same frame.
struct MidFrameCase {
    const char* name;
    // Called from inside a's Update, while the Update pass is under way and b and c have not had
    // their turn. It gets the root for changes by node, and b and c for direct ones.
    std::function<void(Node* root, Rec* b, Rec* c)> change;
    // Expected lines of the frame in which the change happens, followed by those of the frame
    // after it. The pair tells a change that acts at once from one that waits.
    Lines thisFrame;
    Lines nextFrame;
};
// GoogleTest finds this function by its name and uses it to print the parameter in reports, where
// the struct would otherwise appear as raw bytes.
void PrintTo(const MidFrameCase& c, std::ostream* os) {
    *os << c.name;
}

class HookListMidFrameTest : public HookListTest,
                             public ::testing::WithParamInterface<MidFrameCase> {};

TEST_P(HookListMidFrameTest, LaterMembersSeeTheChangeAtOnceOrNextFrame) {
    Node* root = scene.CreateRoot("Root");
    Rec* a = Add(root->CreateChild("A"), "a");
    Rec* b = Add(root->CreateChild("B"), "b");
    Rec* c = Add(root->CreateChild("C"), "c");
    // Starts the three components, so the change below meets lists that are already filled.
    Frame();
    const auto& p = GetParam();
    a->onUpdate = [&] {
        p.change(root, b, c);
        // Makes the change happen once; otherwise the second frame would apply it again and its
        // expected lines would be wrong.
        a->onUpdate = nullptr;
    };
    EXPECT_EQ(Frame(), p.thisFrame);
    EXPECT_EQ(Frame(), p.nextFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HookListMidFrameTest,
    ::testing::Values(
        MidFrameCase{"DisabledIsSkipped", [](Node*, Rec* b, Rec*) { b->SetEnabled(false); },
                     Lines{"a.U", "c.U", "a.L", "c.L"}, Lines{"a.U", "c.U", "a.L", "c.L"}},
        MidFrameCase{"DisabledAndEnabledAgainKeepsItsTurn",
                     [](Node*, Rec* b, Rec*) {
                         // Leaving and returning before its turn must neither lose b's place nor
                         // give it a second one: b.U appears once, between a and c.
                         b->SetEnabled(false);
                         b->SetEnabled(true);
                     },
                     Lines{"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"},
                     Lines{"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"}},
        MidFrameCase{"DestroyedIsSkippedFromNow",
                     [](Node*, Rec* b, Rec*) { Object::DestroyImmediate(b); },
                     Lines{"a.U", "c.U", "a.L", "c.L"}, Lines{"a.U", "c.U", "a.L", "c.L"}},
        MidFrameCase{"NodeDestroyedRunsToTheEndOfTheFrame",
                     [](Node*, Rec* b, Rec*) { Object::Destroy(b->GetNode()); },
                     // Destroy waits for the frame's end; its hooks run until then.
                     Lines{"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"},
                     Lines{"a.U", "c.U", "a.L", "c.L"}},
        MidFrameCase{"DeactivatedSubtreeIsSkipped",
                     [](Node* root, Rec*, Rec*) { root->Find("B")->SetActive(false); },
                     Lines{"a.U", "c.U", "a.L", "c.L"}, Lines{"a.U", "c.U", "a.L", "c.L"}},
        MidFrameCase{"AddedStartsNextFrameInSceneOrder",
                     [](Node* root, Rec*, Rec*) {
                         // The new node is a child of A, so in scene order it falls between a and
                         // b and not at the end. It needs its Start first, so neither hook runs in
                         // the frame that adds it.
                         root->Find("A")->CreateChild("New")->AddComponent<Rec>("new");
                     },
                     Lines{"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"},
                     Lines{"a.U", "new.U", "b.U", "c.U", "a.L", "new.L", "b.L", "c.L"}},
        MidFrameCase{"AddedAndDestroyedInOneFrameNeverRuns",
                     [](Node* root, Rec*, Rec*) {
                         // The component is destroyed before its Start is due, so the entry
                         // waiting for that Start has to go as well.
                         Object::DestroyImmediate(
                             root->CreateChild("Brief")->AddComponent<Rec>("brief"));
                     },
                     Lines{"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"},
                     Lines{"a.U", "b.U", "c.U", "a.L", "b.L", "c.L"}},
        MidFrameCase{"MovedAheadRunsInItsNewPlaceFromTheNextPhase",
                     [](Node* root, Rec*, Rec* c) {
                         // The running Update pass keeps the order it began with, so c still comes
                         // last there and is not skipped or run twice. LateUpdate of the same
                         // frame already has c in front.
                         c->GetNode()->SetAsFirstSibling();
                         (void)root;
                     },
                     Lines{"a.U", "b.U", "c.U", "c.L", "a.L", "b.L"},
                     Lines{"c.U", "a.U", "b.U", "c.L", "a.L", "b.L"}}),
    [](const ::testing::TestParamInfo<MidFrameCase>& info) { return info.param.name; });

TEST_F(HookListTest, EnabledDuringUpdateGetsLateUpdateNowAndUpdateNextFrame) {
    Node* root = scene.CreateRoot("Root");
    Rec* a = Add(root->CreateChild("A"), "a");
    Rec* b = Add(root->CreateChild("B"), "b");
    Frame();
    // The frame after this takes b out of the lists, so enabling it below is a real comeback and
    // not the off-and-on case above.
    b->SetEnabled(false);
    Frame();
    a->onUpdate = [&] {
        b->SetEnabled(true);
        a->onUpdate = nullptr;
    };
    // b missed this frame's Update because it was enabled while that pass ran. The LateUpdate pass
    // had not begun, so b takes part in it.
    EXPECT_EQ(Frame(), (Lines{"a.U", "a.L", "b.L"}));
    EXPECT_EQ(Frame(), (Lines{"a.U", "b.U", "a.L", "b.L"}));
}

TEST_F(HookListTest, ComebacksTakeTheirSceneAndExecutionOrderPlace) {
    Node* root = scene.CreateRoot("Root");
    Node* panel = root->CreateChild("Panel");
    Rec* first = Add(root->CreateChild("First"), "first");
    Add(panel, "p1");
    Add(panel->CreateChild("Inner"), "p2");
    Add(root->CreateChild("Last"), "last");
    // Created last but with order -10, so it must run ahead of the components with order 0
    // wherever its node sits.
    Rec* early = Add(root->CreateChild("Early"), "early", -10);
    Frame();
    // Execution order decides first, then a depth-first walk: Panel was created before First, so
    // p1 and its child's p2 come ahead of first.
    EXPECT_EQ(Updates(), (Lines{"early.U", "p1.U", "p2.U", "first.U", "last.U"}));

    // Out for a frame, back in: their places, not the end of the list.
    panel->SetActive(false);
    first->SetEnabled(false);
    early->SetEnabled(false);
    EXPECT_EQ(Updates(), (Lines{"last.U"}));
    // They come back in a different order from the one they run in, so a list that simply appended
    // them would fail the next check.
    early->SetEnabled(true);
    panel->SetActive(true);
    first->SetEnabled(true);
    EXPECT_EQ(Updates(), (Lines{"early.U", "p1.U", "p2.U", "first.U", "last.U"}));

    // Re-parenting and sibling moves reorder the list.
    panel->SetParent(root->Find("Last"));
    // Panel is now a child of Last, so p1 and p2 follow last. In the next check they travel along
    // with Last to the front.
    EXPECT_EQ(Updates(), (Lines{"early.U", "first.U", "last.U", "p1.U", "p2.U"}));
    root->Find("Last")->SetAsFirstSibling();
    EXPECT_EQ(Updates(), (Lines{"early.U", "last.U", "p1.U", "p2.U", "first.U"}));
    Node* lone = scene.CreateRoot("Lone");
    Add(lone, "lone");
    root->SetAsLastSibling();  // a root moves among the roots
    // Starts the new component before the order is compared. Early stays ahead of lone even though
    // its root is now the last one, because execution order outranks scene order.
    Frame();
    EXPECT_EQ(Updates(), (Lines{"early.U", "lone.U", "last.U", "p1.U", "p2.U", "first.U"}));
}

TEST_F(HookListTest, MovingASubtreeToAnotherSceneMovesItsMembers) {
    Node* root = scene.CreateRoot("Root");
    Add(root, "stays");
    Node* mover = root->CreateChild("Mover");
    Add(mover, "moved");
    Frame();
    // Two kinds of membership have to move along: "moved" is already in the hook lists, while this
    // one still sits in the queue for Start.
    Add(mover->CreateChild("Waiting"), "unstarted");  // queued for its Start here
    Scene other("Other");
    Node* host = other.CreateRoot("Host");
    mover->SetParent(host);
    // The engine steps only its own scene, so the moved components must be silent here.
    EXPECT_EQ(Updates(), (Lines{"stays.U"}));
    log.clear();
    // No engine drives this second scene, so its phases are run by hand. Starts come first, since
    // the queued component joins the Update list only once it has started.
    other.RunStarts();
    other.RunUpdate();
    EXPECT_EQ(log, (Lines{"moved.U", "unstarted.U"}));
    EXPECT_EQ(scene.CountHookLists().update, 1u);
}

// Random changes between frames against the order a full walk of the scene gives.
TEST_F(HookListTest, RandomChangesKeepTheOrderOfAFullWalk) {
    // A fixed seed makes a failure repeatable; the round and frame numbers in the message then
    // lead to the same changes.
    std::mt19937 random(12345);
    // Gives an index from 0 to n - 1, so n must not be zero.
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    std::vector<Node*> nodes{scene.CreateRoot("R0"), scene.CreateRoot("R1")};
    int serial = 0;
    auto grow = [&] {
        // Each new node hangs under a random existing one. Two in three get a Rec with an order of
        // -1, 0 or 1, and one in four gets an Idle, so hookless components are mixed in.
        Node* n = nodes[pick(nodes.size())]->CreateChild("N");
        nodes.push_back(n);
        if (pick(3) != 0) n->AddComponent<Rec>("c" + std::to_string(serial++),
                                               static_cast<int>(pick(3)) - 1);
        if (pick(4) == 0) n->AddComponent<Idle>();
    };
    for (int i = 0; i < 40; ++i) grow();

    // Works out the order the slow way, without the lists: walk the trees depth-first, keep what
    // is started and active, then sort by execution order. The sort must be stable, because
    // components with equal order have to stay as the walk found them.
    auto expected = [&] {
        std::vector<Rec*> running;
        for (Node* root : scene.Roots())
            root->Visit([&](Node& n) {
                for (Rec* r : n.GetComponents<Rec>())
                    if (r->IsActiveAndEnabled() && r->IsStarted()) running.push_back(r);
            });
        std::stable_sort(running.begin(), running.end(), [](Rec* a, Rec* b) {
            return a->ExecutionOrder() < b->ExecutionOrder();
        });
        Lines out;
        for (Rec* r : running) out.push_back(r->Tag() + ".U");
        return out;
    };
    Frame();
    for (int round = 0; round < 300; ++round) {
        for (int k = 0; k < 3; ++k) {
            Node* n = nodes[pick(nodes.size())];
            switch (pick(7)) {
                case 0: n->SetActive(!n->ActiveSelf()); break;
                case 1:
                    // Toggles the first Rec on the node only; case 6 can give a node several.
                    if (Rec* r = n->GetComponent<Rec>()) r->SetEnabled(!r->Enabled());
                    break;
                case 2:
                    // Moving a node beneath its own descendant would close a loop in the tree, so
                    // such a target is passed over.
                    if (Node* to = nodes[pick(nodes.size())]; !to->IsChildOf(n)) n->SetParent(to);
                    break;
                // The index runs from 0 to 3, which may be beyond the number of siblings the node
                // has.
                case 3: n->SetSiblingIndex(static_cast<int>(pick(4))); break;
                case 4: grow(); break;
                case 5:
                    // Roots are spared and destruction pauses at ten nodes, so there is always
                    // something left to pick from.
                    if (n->Parent() && nodes.size() > 10) {
                        // The whole subtree is collected before Destroy, since its children go
                        // with it. Their pointers must leave `nodes` now, or a later pick could
                        // use a node that no longer exists.
                        std::vector<Node*> doomed;
                        n->Visit([&](Node& d) { doomed.push_back(&d); });
                        Object::Destroy(n);
                        std::erase_if(nodes, [&](Node* x) {
                            return std::find(doomed.begin(), doomed.end(), x) != doomed.end();
                        });
                    }
                    break;
                case 6: n->AddComponent<Rec>("c" + std::to_string(serial++)); break;
            }
        }
        for (int frame = 0; frame < 2; ++frame) {  // the first one starts what is new
            // The frame runs before expected() is called, because the walk filters on IsStarted
            // and this frame may start new components.
            const Lines got = Updates();
            ASSERT_EQ(got, expected()) << "round " << round << ", frame " << frame;
        }
    }
}

}  // namespace
