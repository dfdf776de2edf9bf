/*
 * Loads a screen of UI controls from JSON text and checks that the written fields arrive in the
 * live components. The loader builds the node tree in the fixture's scene, resolves references
 * written as node paths, and the test then reads the values back through getters. Some results are
 * derived rather than stored, such as the fitted list height, which needs a layout pass, and the
 * dropdown caption, which is read after a frame. A separate test creates each listed control by
 * its registered name.
 */
#include <gtest/gtest.h>

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_element_component.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/controls_fixture.h"

namespace uitest {
namespace {

// The controls as scene files write them: type names, field names, enum names, references.
constexpr const char* kScene = R"json({
  "nodes": [{
    "name": "Screen",
    "rect": {"Pivot": [0, 0], "SizeDelta": [1000, 1000]},
    "children": [
      {"name": "List",
       "rect": {"AnchorMin": [0, 0], "AnchorMax": [0, 0], "Pivot": [0, 0],
                "AnchoredPosition": [100, 100], "SizeDelta": [300, 200]},
       "components": [{"type": "ScrollRect", "Content": "Screen/List/Rows",
                       "Horizontal": false, "MovementType": "Clamped", "Elasticity": 0.2,
                       "Inertia": false, "DecelerationRate": 0.5, "ScrollSensitivity": 3}],
       "children": [
         {"name": "Rows",
          "rect": {"AnchorMin": [0, 1], "AnchorMax": [1, 1], "Pivot": [0.5, 1],
                   "SizeDelta": [0, 0]},
          "components": [
            {"type": "VerticalLayoutGroup", "Padding": {"Top": 4, "Bottom": 6}, "Spacing": 2,
             "ChildAlignment": "UpperCenter", "ChildControlHeight": true,
             "ChildForceExpandHeight": false},
            {"type": "ContentSizeFitter", "VerticalFit": "PreferredSize"}],
          "children": [
            {"name": "A", "components": [{"type": "LayoutElement", "PreferredHeight": 50}]},
            {"name": "B", "components": [{"type": "LayoutElement", "PreferredHeight": 50,
                                          "IgnoreLayout": false, "FlexibleWidth": 1}]}]}]},
      {"name": "Volume",
       "components": [{"type": "Slider", "MinValue": 0, "MaxValue": 10, "WholeNumbers": true,
                       "Value": 7, "Direction": "BottomToTop", "FillRect": "Screen/Volume/Fill",
                       "Interactable": true,
                       "Colors": {"PressedColor": "#FF0000", "FadeDuration": 0}}],
       "children": [{"name": "Fill"}]},
      {"name": "Name",
       "components": [{"type": "InputField", "TextComponent": "Screen/Name/Text:Text",
                       "CharacterLimit": 8, "Text": "Kim"}],
       "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
      {"name": "Stage",
       "components": [{"type": "Dropdown", "CaptionText": "./Label",
                       "Options": [{"Text": "Tokyo"}, {"Text": "Osaka"}], "Value": 1}],
       "children": [{"name": "Label", "components": [{"type": "Text"}]}]}
    ]
  }]
})json";

// Adds nothing to UiFixture; it gives these tests a suite name of their own.
class SceneDataTest : public UiFixture {};

TEST_F(SceneDataTest, ControlsLoadFromSceneFiles) {
    SceneLoader loader;
    std::vector<Node*> roots = loader.LoadFromString(scene, kScene, "controls.json");
    // The next line takes the first root, so a failed load has to end the test here.
    ASSERT_EQ(roots.size(), 1u);
    Node* screen = roots[0];

    auto* scroll = screen->Find("List")->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // The file gives a node path, yet the field holds a RectTransform: the reference resolves to
    // that component of the named node.
    EXPECT_EQ(scroll->Content(), screen->Find("List/Rows")->GetRectTransform());
    EXPECT_FALSE(scroll->Horizontal());
    EXPECT_EQ(scroll->GetMovementType(), ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(scroll->ScrollSensitivity(), 3);
    EXPECT_FALSE(scroll->Inertia());

    auto* group = screen->Find("List/Rows")->GetComponent<VerticalLayoutGroup>();
    EXPECT_EQ(group->ChildAlignment(), TextAnchor::UpperCenter);
    // Padding is written as an object with only Top and Bottom, so a nested value may name just
    // some of its fields.
    EXPECT_EQ(group->Padding().Top, 4);
    // Runs the queued layout work now. Rows is written with a SizeDelta of zero, and its height
    // comes from the layout group and the fitter.
    LayoutRebuilder::ProcessPending();
    // Top padding 4, row A 50, spacing 2, row B 50 and bottom padding 6 add up to 112.
    EXPECT_FLOAT_EQ(screen->Find("List/Rows")->GetRectTransform()->Size().y, 4 + 50 + 2 + 50 + 6);

    auto* slider = screen->Find("Volume")->GetComponent<Slider>();
    EXPECT_EQ(slider->Value(), 7);
    EXPECT_EQ(slider->GetDirection(), Slider::Direction::BottomToTop);
    // Only PressedColor and FadeDuration are written for this colour block, and the hex string
    // must parse to pure red.
    EXPECT_EQ(slider->Colors().PressedColor, Color::Red());
    // Value 7 in the range 0 to 10 is a fraction of 0.7. The direction is BottomToTop, so the
    // fraction lands on the y anchor and x stays at its full 1.
    EXPECT_EQ(slider->FillRect()->AnchorMax(), Vector2(1, 0.7f));

    auto* field = screen->Find("Name")->GetComponent<InputField>();
    EXPECT_EQ(field->GetText(), "Kim");
    // The reference is a node path, a colon and a component type. The field has already copied its
    // text into that label, without a frame being run.
    EXPECT_EQ(field->TextComponent()->GetText(), "Kim");
    EXPECT_EQ(field->CharacterLimit(), 8);

    auto* dropdown = screen->Find("Stage")->GetComponent<Dropdown>();
    // Two options must exist before the index and the caption below mean anything.
    ASSERT_EQ(dropdown->Options().size(), 2u);
    EXPECT_EQ(dropdown->Value(), 1);
    Step();
    // Value counts from zero, so 1 picks the second option. The caption reference starts with a
    // dot and is relative to the Stage node, and it finds the Text there although it names no
    // component.
    EXPECT_EQ(dropdown->CaptionText()->GetText(), "Osaka");
}

// Creates each control by the string a scene file would use, then checks that the instance reports
// the same string as its type name.
TEST(ControlRegistry, EveryControlIsCreatableByName) {
    for (const char* name :
         {"ScrollRect", "Selectable", "Button", "Toggle", "ToggleGroup", "Slider", "InputField",
          "Dropdown", "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup",
          "ContentSizeFitter", "AspectRatioFitter", "LayoutElement"}) {
        std::unique_ptr<Component> c = ComponentRegistry::Instance().Create(name);
        // A missing registration ends the test at the first such name, before the null pointer is
        // used; the message says which name it was.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->TypeName(), name);
    }
    // The abstract bases answer references to any group.
    EXPECT_NE(ComponentRegistry::Instance().Find("LayoutGroup"), nullptr);
}

}  // namespace
}  // namespace uitest
