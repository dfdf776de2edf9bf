/*
 * Checks finding a single component in the scene, setting active and enabled states at start-up,
 * and the editor helpers' inert results in the game. The singleton search skips nodes marked as
 * internal, keeps its result while the component lives and searches again once it is destroyed.
 * The activator is filled on a detached tree and acts when that tree joins the scene, so the order
 * of building, configuring and adding matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/mask.h"
#include "game/util/auto_activator.h"
#include "game/util/component_singleton.h"
#include "game/util/editor_extension.h"

using engine::Node;
using engine::Ref;

namespace {

// The id tells which of several instances the search returned.
class Bank : public game::ComponentSingleton<Bank> {
  public:
    explicit Bank(int id = 0) : id(id) {}
    int id;
};

TEST(ComponentSingleton, FindsCachesAndFindsAgainAfterDestruction) {
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    // With no instance the result is null, and that miss is not kept: a later call finds one added
    // since.
    EXPECT_EQ(Bank::Instance(), nullptr);

    // These first two roots carry the flags that mark a node as internal, so banks 1 and 2 are
    // passed over although they come first.
    Node* hidden = scene.CreateRoot("Internal");
    hidden->SetHideFlags(engine::HideAndDontSave);
    hidden->AddComponent<Bank>(1);
    Node* noEdit = scene.CreateRoot("Locked");
    noEdit->SetHideFlags(engine::NotEditable);
    noEdit->AddComponent<Bank>(2);
    Node* inactive = scene.CreateRoot("Inactive");
    // An inactive node still counts, so bank 3 is the first match.
    inactive->SetActive(false);
    Bank* first = inactive->AddComponent<Bank>(3);
    // Only the exact flag combinations are internal; other flags still count as scene content.
    Node* other = scene.CreateRoot("Other");
    other->SetHideFlags(engine::HideInHierarchy | engine::NotEditable);
    other->AddComponent<Bank>(4);

    EXPECT_EQ(Bank::Instance(), first);
    // Puts bank 5 ahead of bank 3 in root order. A new search would now return 5, so getting 3
    // again shows that the kept result is used.
    scene.CreateRoot("Earlier")->SetAsFirstSibling();
    scene.Roots()[0]->AddComponent<Bank>(5);
    EXPECT_EQ(Bank::Instance(), first);  // cached

    // Destroy marks the component at once, without a frame passing, and the next call must already
    // ignore it. The new search starts at the first root and returns bank 5.
    engine::Object::Destroy(first);
    ASSERT_NE(Bank::Instance(), nullptr);
    EXPECT_EQ(Bank::Instance()->id, 5);
}

// Counts transitions, which shows a needless off-and-on switch that the final state would hide.
class Counter : public engine::Component {
  public:
    int enables = 0, disables = 0;

  protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

TEST(AutoActivator, SetsTheConfiguredStatesTouchingOnlyWhatDiffers) {
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    // Built detached so that everything wakes in one batch, as a scene file does.
    auto root = std::make_unique<Node>("Root");
    Node* openPanel = root->CreateChild("Open");  // already active: must not be touched
    Counter* openCounter = openPanel->AddComponent<Counter>();
    Node* closedPanel = root->CreateChild("Closed");
    closedPanel->SetActive(false);
    Node* both = root->CreateChild("Both");
    Node* hidePanel = root->CreateChild("Hide");
    Counter* hideCounter = hidePanel->AddComponent<Counter>();
    auto* maskOn = root->CreateChild("MaskOn")->AddComponent<engine::Mask>();
    maskOn->SetEnabled(false);
    auto* maskOff = root->CreateChild("MaskOff")->AddComponent<engine::Mask>();
    Ref<Node> gone(root->CreateChild("Gone"));
    engine::Object::DestroyImmediate(gone.Get());

    auto* activator = root->AddComponent<game::AutoActivator>();
    // AddComponent on a detached node does not wake it: configure first, as the loader does.
    activator->SetActiveNode({openPanel, nullptr, closedPanel, both, gone});
    activator->SetInactiveNode({hidePanel, both, nullptr});
    activator->SetEnableMask({maskOn, nullptr});
    activator->SetDisableMask({maskOff});
    // Joining the scene wakes the tree and runs the activator, so the lists must be filled by now.
    scene.AddRoot(std::move(root));

    EXPECT_TRUE(openPanel->ActiveSelf());
    EXPECT_TRUE(closedPanel->ActiveSelf());
    EXPECT_FALSE(both->ActiveSelf());
    EXPECT_FALSE(hidePanel->ActiveSelf());
    EXPECT_TRUE(maskOn->Enabled());
    EXPECT_FALSE(maskOff->Enabled());
    // One enable comes from waking; switching the open panel off and on again would give 2 enables
    // and 1 disable.
    EXPECT_EQ(openCounter->enables, 1);
    EXPECT_EQ(openCounter->disables, 0);
    // Compares the two counts instead of fixing a number, so it holds whether or not the panel was
    // enabled before being hidden.
    EXPECT_EQ(hideCounter->disables, hideCounter->enables);
}

TEST(EditorExtension, DoesNothingInTheGame) {
    EXPECT_FALSE(game::EditorExtension::IsEditor());
    EXPECT_FALSE(game::EditorExtension::IsStopped());
    EXPECT_EQ(game::EditorExtension::LoadSpriteFromAsset("a.png", "a"), nullptr);
    // A null argument gives an empty path rather than a failure.
    EXPECT_EQ(game::EditorExtension::GetPathName(nullptr), "");
}

}  // namespace
