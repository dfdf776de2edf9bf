/*
 * Checks what Ref handles report once their object is destroyed, outside and inside a frame, and
 * how nodes are found by path, ordered among siblings and reparented.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

using namespace engine;

namespace {

class Marker : public Component {};

TEST(Ref, ReadsEmptyOnceTheObjectIsGone) {
    Engine engine;
    Node* n = engine.GetScene().CreateRoot("N");
    Ref<Marker> a = n->AddComponent<Marker>();
    Ref<Marker> b = a;
    Ref<Component> base = a;
    Ref<Marker> none;
    EXPECT_TRUE(a && b && base);
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.IsDangling());
    std::uint64_t id = a->InstanceId();
    EXPECT_EQ(Object::FindById(id), a.Get());

    // Destroying the node takes its component along, so handles to the component empty too,
    // including the one typed as its base class.
    Object::Destroy(n);
    EXPECT_FALSE(a);
    EXPECT_FALSE(base);
    EXPECT_TRUE(b.IsDangling());
    EXPECT_EQ(Object::FindById(id), nullptr);
    b = nullptr;
    EXPECT_FALSE(b.IsDangling());
}

TEST(Ref, DestroyImmediateInsideAFrameKeepsPointersValidUntilItsEnd) {
    Engine engine;
    Node* n = engine.GetScene().CreateRoot("N");
    Node* child = n->CreateChild("C");
    Ref<Node> ref = child;
    struct Killer : Component {
        Node* victim = nullptr;
        void Update() override {
            if (victim) {
                Object::DestroyImmediate(victim);
                // Gone for every handle at once, but the memory waits for the frame's end.
                EXPECT_EQ(victim->GetTransform().GetNode(), victim);
                // The memory is freed when the frame ends, so a later Update must not find this
                // pointer still set.
                victim = nullptr;
            }
        }
    };
    n->AddComponent<Killer>()->victim = child;
    engine.Step(0.016);
    EXPECT_FALSE(ref);
    EXPECT_EQ(n->ChildCount(), 0u);
}

TEST(Node, FindAndPaths) {
    Scene scene;
    Node* canvas = scene.CreateRoot("Canvas");
    Node* panel = canvas->CreateChild("Panel");
    Node* button = panel->CreateChild("Button");
    EXPECT_EQ(scene.Find("Canvas/Panel/Button"), button);
    EXPECT_EQ(canvas->Find("Panel/Button"), button);
    EXPECT_EQ(scene.Find("Canvas/Nope"), nullptr);
    EXPECT_EQ(button->Path(), "Canvas/Panel/Button");
    Node* second = canvas->CreateChild("Second");
    // Moving "Second" to the front pushes "Panel" from index 0 to 1.
    second->SetSiblingIndex(0);
    EXPECT_EQ(canvas->GetChild(0), second);
    EXPECT_EQ(panel->SiblingIndex(), 1);
    panel->SetParent(second);  // a cycle would be refused
    // "Panel" is now a child of "Second", so this call would close a loop. It leaves the tree
    // unchanged, with "Second" still under "Canvas".
    second->SetParent(panel);
    EXPECT_EQ(second->Parent(), canvas);
}

}  // namespace
