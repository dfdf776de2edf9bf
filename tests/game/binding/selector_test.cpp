/*
 * Checks the selectors, which turn one entry of a list on and the others off, against three nodes
 * that each carry an image and a canvas. The component selectors leave the enabled flags as they
 * are when the chosen entry is out of range, null or destroyed, whereas the node selector still
 * deactivates the nodes it holds. The fixture reads the flags back as a vector of bools in list
 * order, so one comparison covers the chosen entry and the ones beside it.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/binding/selector_behaviour.h"
#include "game/binding/selector_canvas.h"
#include "game/binding/selector_node.h"
#include "game/binding/setter_base_static.h"
#include "setter_fixture.h"

using game::SelectorBehaviour;
using game::SelectorCanvas;
using game::SelectorNode;

namespace {

using namespace settertest;

class SelectorTest : public SetterFixture {
  protected:
    void SetUp() override {
        SetterFixture::SetUp();
        // Index i refers to the same item in all three vectors, because the image and the canvas
        // are added to the node pushed in the same turn.
        for (int i = 0; i < 3; ++i) {
            Node* n = Add("Item" + std::to_string(i));
            nodes.push_back(n);
            images.push_back(n->AddComponent<UiImage>());
            canvases.push_back(n->AddComponent<Canvas>());
        }
    }
    // Takes base pointers so that images and canvases go through one helper. Entries are
    // dereferenced unchecked, so a null or destroyed component must not be passed.
    std::vector<bool> Enabled(const std::vector<Component*>& list) const {
        std::vector<bool> out;
        for (Component* c : list) out.push_back(c->Enabled());
        return out;
    }
    std::vector<bool> Active() const {
        std::vector<bool> out;
        for (Node* n : nodes) out.push_back(n->ActiveSelf());
        return out;
    }
    std::vector<Node*> nodes;
    std::vector<UiImage*> images;
    std::vector<Canvas*> canvases;
};

TEST_F(SelectorTest, ComponentSelectorsSwitchOnOneAndIgnoreIndexesOutsideTheList) {
    auto* behaviour = Add("Selector")->AddComponent<SelectorBehaviour>();
    auto* canvas = Add("CanvasSelector")->AddComponent<SelectorCanvas>();
    behaviour->SetBehaviour({images[0], images[1], images[2]});
    canvas->SetCanvas({canvases[0], canvases[1], canvases[2]});
    struct Case {
        int index;
        std::vector<bool> expected;
    };
    // From all on: 1 alone, then out of range changes nothing, then 0 alone.
    for (Case c : {Case{1, {false, true, false}}, Case{5, {false, true, false}},
                   Case{-1, {false, true, false}}, Case{0, {true, false, false}}}) {
        SCOPED_TRACE(c.index);
        behaviour->Set(c.index);
        canvas->Set(c.index);
        EXPECT_EQ(Enabled({images[0], images[1], images[2]}), c.expected);
        EXPECT_EQ(Enabled({canvases[0], canvases[1], canvases[2]}), c.expected);
    }
}

TEST_F(SelectorTest, NodeSelectorDeactivatesEverythingForAnIndexOutsideTheList) {
    auto* selector = Add("Selector")->AddComponent<SelectorNode>();
    selector->SetNodes({nodes.begin(), nodes.end()});
    selector->Set(2);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true}));
    selector->Set(5);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false}));
    // An index outside the list is not a final state: from all inactive, a valid index brings its
    // node back.
    selector->Set(0);
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));
}

TEST_F(SelectorTest, MissingAndDestroyedEntriesAreSkipped) {
    auto* selector = Add("Selector")->AddComponent<SelectorBehaviour>();
    selector->SetBehaviour({images[0], nullptr, images[2]});
    // The object dies within this call, so entry 2 is already a dead reference at Set(2) although
    // no frame runs in between.
    Object::DestroyImmediate(images[2]);
    selector->Set(1);  // a missing target: nothing changes
    EXPECT_TRUE(images[0]->Enabled());
    selector->Set(2);  // destroyed: nothing changes
    EXPECT_TRUE(images[0]->Enabled());

    auto* nodeSelector = Add("NodeSelector")->AddComponent<SelectorNode>();
    nodeSelector->SetNodes({nodes[0], nullptr, nodes[1]});
    // Position 1 holds the null entry, so nodes 0 and 1, at positions 0 and 2, both go inactive.
    // Node 2 is not in this list and stays active, which gives the final true.
    nodeSelector->Set(1);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true}));
}

TEST_F(SelectorTest, ForcedToZeroAlsoThroughTheListOperation) {
    auto* selector = Add("Selector")->AddComponent<SelectorNode>();
    selector->SetNodes({nodes.begin(), nodes.end()});
    selector->SetForceIndexToZero(true);
    std::vector<Ref<game::SetterBase>> setters{selector};
    // Without the flag, index 2 would leave node 2 active; with it, node 0 is the one that stays
    // on.
    game::SetterBaseStatic::Set(setters, 2);
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));
}

}  // namespace
