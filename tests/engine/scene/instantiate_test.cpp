/*
 * Checks that cloning a node tree copies its component values, shares its assets, and points
 * references inside the tree at the clone while those leading outside keep their target. Each test
 * starts from the same loaded scene and clones a template or a live node, usually under a parent
 * whose active state decides whether the clone wakes. The last test uses the same field
 * descriptions to write nodes as JSON and load them again.
 */
#include "engine/scene/instantiate.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/scene/json_field_writer.h"
#include "engine/scene/material.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/scene/test_components.h"

namespace engine {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(QUORREL_TEST_DATA) / "assets";

class InstantiateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The types have to be registered before the load, because the scene file names its
        // components by type.
        RegisterTestComponents();
        loader.Load(scene, "scene/main.json");
    }
    AssetDatabase assets{kAssets};
    // Declared after the database it is constructed with; members are built in this order and
    // destroyed in reverse.
    SceneLoader loader{assets};
    Scene scene;
};

// Two clones of one template are compared, so a reference that pointed at the template or at the
// other clone would show up in one of the two rounds.
TEST_F(InstantiateTest, TemplateCloneRemapsInnerReferencesAndKeepsOuterOnes) {
    Node* row = scene.FindTemplate("Row");
    Node* canvas = scene.Find("Canvas");
    auto* outer = scene.Find("Canvas/Panel")->GetComponent<Widget>();

    Node* a = Instantiate(*row, canvas);
    Node* b = Instantiate(*row, canvas);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->Parent(), canvas);
    EXPECT_EQ(a->Name(), "Row");
    EXPECT_EQ(a->GetRectTransform()->SizeDelta(), Vector2(100, 30));
    for (Node* clone : {a, b}) {
        auto* w = clone->GetComponent<Widget>();
        auto* caption = clone->Find("Caption")->GetComponent<Label>();
        EXPECT_EQ(w->TargetLabel.Get(), caption);
        // The template's widget refers to itself, so each clone's widget must refer to itself as
        // well.
        EXPECT_EQ(w->Peer.Get(), w);
        ASSERT_EQ(w->Steps.size(), 1u);
        // References inside an array of records are remapped too, not just those held directly by
        // the component.
        EXPECT_EQ(w->Steps[0].Target.Get(), clone->Find("Caption"));
        EXPECT_EQ(w->Steps[0].Text.Get(), caption);
        EXPECT_EQ(w->Anything.Get(), outer);  // outside the template: kept
        // Assets are shared, values copied.
        EXPECT_EQ(w->Icon, row->GetComponent<Widget>()->Icon);
        EXPECT_EQ(w->Paint, row->GetComponent<Widget>()->Paint);
        EXPECT_EQ(caption->Text, "row");
        // Counted once per clone, and still zero on the template below: the hook runs on the copy,
        // not on the source.
        EXPECT_EQ(w->afterCloneCalls, 1);
        // The canvas is active: the clone woke; the template did not.
        EXPECT_TRUE(w->IsAwake());
    }
    EXPECT_FALSE(row->GetComponent<Widget>()->IsAwake());
    EXPECT_EQ(row->GetComponent<Widget>()->afterCloneCalls, 0);
}

TEST_F(InstantiateTest, LiveCloneWakesWithItsParentAndCopiesState) {
    Node* panel = scene.Find("Canvas/Panel");
    auto* original = panel->GetComponent<Widget>();
    // The change is made after loading, so finding it in the clone shows that live state is copied
    // and not the values from the file.
    original->Title = "changed at run time";
    auto* holder = scene.CreateRoot("Holder");
    // An inactive parent keeps the clone asleep, which lets the test look at the copied fields
    // before Awake could change them.
    holder->SetActive(false);

    Node* clone = Instantiate(*panel, holder);
    auto* w = clone->GetComponent<Widget>();
    EXPECT_FALSE(w->IsAwake());
    EXPECT_EQ(w->Title, "changed at run time");
    EXPECT_EQ(w->Big, original->Big);
    EXPECT_EQ(w->Mode, Mood::Angry);
    EXPECT_EQ(w->Nested.Values, original->Nested.Values);
    EXPECT_FALSE(w->Note.has_value());
    EXPECT_EQ(clone->GetRectTransform()->AnchoredPosition(), Vector2(10, 20));
    EXPECT_TRUE(clone->GetRectTransform()->LocalRotation().EulerAngles() ==
                panel->GetRectTransform()->LocalRotation().EulerAngles());

    // Inner references follow the clone, outer ones (the dialog) stay.
    Node* title = clone->Find("Title");
    EXPECT_EQ(w->TargetNode.Get(), title);
    // The target is the second label on its node, so the remap must find the same component and
    // not merely the first one of that type.
    EXPECT_EQ(w->Anything.Get(), title->GetComponents<Label>()[1]);
    EXPECT_FALSE(title->GetComponents<Label>()[1]->Enabled());
    EXPECT_EQ(w->Labels[0].Get(), title->GetComponent<Label>());
    // This label belongs to the dialog, outside the cloned panel, so original and clone share it
    // although its array neighbour was remapped.
    EXPECT_EQ(w->Labels[1].Get(), original->Labels[1].Get());
    EXPECT_EQ(w->Peer.Get(), original->Peer.Get());

    holder->SetActive(true);
    EXPECT_TRUE(w->IsAwake());
}

// Given a component, the clone is made from the node that holds it: the copy of Caption lands
// directly under the canvas, without the Row around it.
TEST_F(InstantiateTest, ComponentFormReturnsTheCounterpart) {
    auto* label = scene.FindTemplate("Row")->Find("Caption")->GetComponent<Label>();
    Label* copy = Instantiate(*label, scene.Find("Canvas"));
    EXPECT_NE(copy, label);
    EXPECT_EQ(copy->GetNode()->Parent(), scene.Find("Canvas"));
    EXPECT_EQ(copy->Text, "row");
}

// The local type is absent from the registry, so there is no way to make another one by name; the
// clone fails with an exception instead of leaving the component out.
TEST_F(InstantiateTest, UnregisteredComponentCannotBeCloned) {
    struct Local : Component {};
    Node node("Odd");
    node.AddComponent<Local>();
    EXPECT_THROW(InstantiateDetached(node), std::logic_error);
}

TEST_F(InstantiateTest, DumpReloadsToTheSameFields) {
    // What a dump writes, the loader reads back to the same state.
    SceneJson file = SceneJson::object();
    file["nodes"] = SceneJson::array(
        {DumpNode(*scene.Find("Canvas"), &assets), DumpNode(*scene.Find("World"), &assets)});
    // A second scene takes the reloaded nodes, so their absolute paths resolve among themselves
    // and not to the originals.
    Scene again;
    loader.LoadFromString(again, file.dump(), "dump.json");
    SceneJson reloaded = SceneJson::object();
    reloaded["nodes"] = SceneJson::array(
        {DumpNode(*again.Find("Canvas"), &assets), DumpNode(*again.Find("World"), &assets)});
    // Comparing the two dumps covers each field the writer puts out without listing them here.
    EXPECT_EQ(file, reloaded) << file.dump(2);

    SceneJson fields = DumpFields(*scene.Find("Canvas/Panel")->GetComponent<Widget>(), &assets);
    // Colours are written as four floats; the alpha byte 128 becomes 128/255, about 0.502.
    EXPECT_EQ(fields["Tint"], SceneJson::array({1.0f, 0.0f, 0.0f, 128 / 255.0f}));
    EXPECT_EQ(fields["Mode"], "Angry");
    EXPECT_EQ(fields["Note"], nullptr);
    // References are written as an absolute path, a colon and the type name. The next line shows
    // that the target's own type is used, FancyLabel, so the path picks the right one of two
    // labels on that node.
    EXPECT_EQ(fields["Peer"], "/Canvas/Dialog:Widget");
    EXPECT_EQ(fields["Anything"], "/Canvas/Panel/Title:FancyLabel");
    EXPECT_EQ(fields["Icon"], "sprites/dot.png");
    EXPECT_EQ(fields["Sound"], "audio/tap.wav");
    // A target inside a template is written with "@" and the template's name instead of a path
    // from a scene root.
    EXPECT_EQ(DumpFields(*scene.FindTemplate("Row")->GetComponent<Widget>(), &assets)["Peer"],
              "@Row:Widget");
}

}  // namespace
}  // namespace engine
