/*
 * Drives the setters that change how nodes look and checks what they leave on their targets. Most
 * tests fill a setter's lists, call Set with an index and read the target back straight away,
 * since no frame has to pass. Lists are looked up separately, so one that has no entry for the
 * index leaves its property as it was, while the image setter's colour shifts count a missing
 * entry as 0. Valid indexes therefore come first and bad ones after, to show that the earlier look
 * survives. The last test covers a setter that ignores the index and reapplies looks shared across
 * the scene.
 */
#include <gtest/gtest.h>

#include "engine/render/image.h"
#include "engine/scene/material.h"
#include "engine/scene/sprite.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/binding/binding_color.h"
#include "game/binding/setter_binding_color.h"
#include "game/binding/setter_canvas_group.h"
#include "game/binding/setter_color.h"
#include "game/binding/setter_graphic.h"
#include "game/binding/setter_image.h"
#include "game/binding/setter_material_color.h"
#include "game/binding/setter_node.h"
#include "game/binding/setter_rect_transform.h"
#include "game/binding/setter_transform.h"
#include "game/binding/setter_update.h"
#include "game/ui/button_base.h"
#include "game/ui/copy_material_color.h"
#include "setter_fixture.h"

using namespace game;

namespace {

using namespace settertest;
using LookSetterTest = SetterFixture;

TEST_F(LookSetterTest, CanvasGroupSetterSetsEachListWithAnEntry) {
    Node* node = Add("Panel");
    auto* group = node->AddComponent<CanvasGroup>();
    auto* setter = node->AddComponent<SetterCanvasGroup>();
    // The lists differ in length on purpose: index 1 exists for the alpha and the raycast flag but
    // not for the interactable flag.
    setter->SetAlpha({0.25f, 0.5f});
    setter->SetInteractable({false});
    setter->SetBlocksRaycasts({false, true});
    setter->SetIgnoreParentGroups({true});
    setter->Set(0);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_TRUE(group->IgnoreParentGroups());
    setter->Set(1);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    EXPECT_FALSE(group->Interactable());  // no entry 1: kept
    EXPECT_TRUE(group->BlocksRaycasts());
    // An index below or beyond the lists changes nothing and raises no error.
    setter->Set(-1);
    setter->Set(9);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    // Without a canvas group it does nothing.
    Add("Bare")->AddComponent<SetterCanvasGroup>()->Set(0);
}

TEST_F(LookSetterTest, GraphicAndBindingColorSettersNeedAnEntryATargetAndBeingEnabled) {
    auto* image = Add("Icon")->AddComponent<UiImage>();
    auto* graphic = Add("Setter")->AddComponent<SetterGraphic>();
    graphic->SetTarget(image);
    graphic->SetColors({Color::Red(), Color::Green(), Color::Blue()});
    auto* binding = Add("Tint")->AddComponent<BindingColor>();
    auto* bindingSetter = Add("BindingSetter")->AddComponent<SetterBindingColor>();
    bindingSetter->SetTarget(binding);
    // Both setters get the same three colours, so each step below expects the same result from the
    // image and from the binding.
    bindingSetter->SetColors(graphic->Colors());

    graphic->Set(1);
    bindingSetter->Set(1);
    EXPECT_EQ(image->Color(), Color::Green());
    EXPECT_EQ(binding->Value(), Color::Green());
    graphic->Set(7);
    bindingSetter->Set(7);
    EXPECT_EQ(image->Color(), Color::Green());
    EXPECT_EQ(binding->Value(), Color::Green());
    // Index 2 has a colour, blue, so a target that stays green shows that being disabled is what
    // stopped the setter.
    graphic->SetEnabled(false);
    bindingSetter->SetEnabled(false);
    graphic->Set(2);
    bindingSetter->Set(2);
    EXPECT_EQ(image->Color(), Color::Green());
    EXPECT_EQ(binding->Value(), Color::Green());
}

TEST_F(LookSetterTest, MaterialColorSetterWritesTheNamedOrTheMainColour) {
    auto material = Material::Create("Accent");
    auto* setter = Add("Setter")->AddComponent<SetterMaterialColor>();
    setter->SetTarget(material);
    setter->SetColors({Color::Red(), Color::Blue()});
    for (const char* blank : {"", "   "}) {
        setter->SetColorName(blank);
        setter->Set(0);
        EXPECT_EQ(material->GetColor("_Color"), Color::Red());
        // White is put back so that the next pass has to write red again, and so that the check
        // after the named colour can tell that the main colour was left alone.
        material->SetColor(Color::White());
    }
    setter->SetColorName("_Outline");
    setter->Set(1);
    EXPECT_EQ(material->GetColor("_Outline"), Color::Blue());
    EXPECT_EQ(material->Color(), Color::White());
    // The list ends at index 1, so the outline keeps its blue.
    setter->Set(2);
    EXPECT_EQ(material->GetColor("_Outline"), Color::Blue());
}

TEST_F(LookSetterTest, ColorSetterOnItsOwnNodeOrOnItsChildren) {
    auto material = Material::Create("Accent");
    material->SetColor(Color(1, 0, 0, 1));
    Node* panel = Add("Panel");
    auto* panelImage = panel->AddComponent<UiImage>();
    auto* panelCamera = panel->AddComponent<Camera>();
    auto* setter = panel->AddComponent<SetterColor>();
    Node* label = Add("Label", panel);
    auto* labelText = label->AddComponent<Text>();
    Node* hidden = Add("Hidden", label);
    // This node is both inactive and two levels down, so it is coloured only if the setter walks
    // the whole subtree, inactive nodes included.
    hidden->SetActive(false);
    auto* hiddenImage = hidden->AddComponent<UiImage>();
    Node* own = Add("OwnColour", panel);
    auto* ownImage = own->AddComponent<UiImage>();
    // A node with its own CopyMaterialColor is passed over when the children are coloured, so its
    // image stays white.
    own->AddComponent<CopyMaterialColor>();
    auto* childCamera = Add("Camera", panel)->AddComponent<Camera>();

    // Each entry holds a material, a flag that picks the children instead of the setter's own
    // node, and a colour shift. The shift's first number turns the hue in degrees: red at 0 plus
    // 120 gives green.
    setter->SetDetails({
        {material, false, {}}, {material, true, {120, 0, 0, 0}}, {nullptr, true, {}}});
    setter->Set(0);
    EXPECT_EQ(panelImage->Color(), Color(1, 0, 0, 1));
    EXPECT_EQ(panelCamera->BackgroundColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(labelText->Color(), Color::White());

    setter->Set(1);  // red turned to green, on the children only
    ExpectNear(labelText->Color(), Color(0, 1, 0, 1));
    ExpectNear(hiddenImage->Color(), Color(0, 1, 0, 1));
    ExpectNear(childCamera->BackgroundColor(), Color(0, 1, 0, 1));
    EXPECT_EQ(ownImage->Color(), Color::White());
    EXPECT_EQ(panelImage->Color(), Color(1, 0, 0, 1));

    setter->Set(2);  // no material
    // Index 3 is past the last entry, so the children keep the green they had.
    setter->Set(3);
    ExpectNear(labelText->Color(), Color(0, 1, 0, 1));
}

TEST_F(LookSetterTest, ImageSetterAppliesItsListsInOrder) {
    Node* node = Add("Icon");
    auto* image = node->AddComponent<UiImage>();
    auto* setter = node->AddComponent<SetterImage>();
    auto sprite = Sprite::Create(engine::Image(4, 4), {}, "dot");
    auto material = Material::Create("Accent");
    material->SetColor(Color(0, 0, 1, 1));
    Node* tinted = Add("Tinted", node);
    auto* tintedImage = tinted->AddComponent<UiImage>();
    auto* copier = tinted->AddComponent<CopyMaterialColor>();
    copier->SetMaterial(material);

    setter->SetEnables({false, true});
    setter->SetSprites({nullptr, sprite});
    setter->SetColors({Color(1, 0, 0, 1), Color(0.5f, 0.5f, 0.5f, 1)});
    setter->SetColorsByMaterial({nullptr, material});
    // At index 1 the copier is told to apply its own material, which is how a colour reaches the
    // child image that the setter does not otherwise touch.
    setter->SetColorsByColorSetter({nullptr, copier});
    // The null material leaves the plain red in place, and the null copier leaves the child white.
    setter->Set(0);
    EXPECT_FALSE(image->Enabled());
    EXPECT_EQ(image->Sprite(), nullptr);
    EXPECT_EQ(image->Color(), Color(1, 0, 0, 1));
    EXPECT_EQ(tintedImage->Color(), Color::White());

    setter->Set(1);  // the material colour comes after the plain colour and wins
    EXPECT_TRUE(image->Enabled());
    EXPECT_EQ(image->Sprite(), sprite);
    EXPECT_EQ(image->Color(), Color(0, 0, 1, 1));
    EXPECT_EQ(tintedImage->Color(), Color(0, 0, 1, 1));

    // The shift comes last, on the colour just set; missing entries count as 0.
    setter->SetColorV({-50});
    setter->SetColorA({0, -25});
    // Index 1 has no brightness entry, so only the alpha shift acts: 1 less 25 percent is 0.75.
    setter->Set(1);
    ExpectNear(image->Color(), Color(0, 0, 1, 0.75f));
    // Red is written afresh before the shift, so its brightness of 1 drops by 50 percent to 0.5.
    setter->Set(0);
    ExpectNear(image->Color(), Color(0.5f, 0, 0, 1));

    // A negative index must skip the shift too. If it still ran on the current colour, 0.5 would
    // drop further.
    setter->Set(-1);
    ExpectNear(image->Color(), Color(0.5f, 0, 0, 1));
}

TEST_F(LookSetterTest, NodeRectAndTransformSetters) {
    Node* node = Add("Thing");
    auto* active = node->AddComponent<SetterNode>();
    active->SetActive({false, true});
    active->Set(0);
    EXPECT_FALSE(node->ActiveSelf());
    // Index 5 has no entry, so the node stays inactive rather than falling back to a default.
    active->Set(5);
    EXPECT_FALSE(node->ActiveSelf());
    active->Set(1);
    EXPECT_TRUE(node->ActiveSelf());

    auto* rect = node->AddComponent<SetterRectTransform>();
    // One position against two scales: index 1 changes the scale and keeps the position from index
    // 0.
    rect->SetAnchoredPosition({{10, 20}});
    rect->SetScales({{2, 2}, {3, 4}});
    rect->Set(0);
    RectTransform* rt = node->GetRectTransform();
    ExpectNear(rt->AnchoredPosition(), {10, 20});
    EXPECT_TRUE(rt->LocalScale().Exact({2, 2, 0}));  // the third component is 0
    rect->Set(1);
    ExpectNear(rt->AnchoredPosition(), {10, 20});
    EXPECT_TRUE(rt->LocalScale().Exact({3, 4, 0}));
    rect->Set(-1);
    EXPECT_TRUE(rt->LocalScale().Exact({3, 4, 0}));

    Node* plain = scene.CreateRoot("Plain", Node::Kind::Plain);
    auto* transform = plain->AddComponent<SetterTransform>();
    transform->SetPositions({{1, 2, 3}, {4, 5, 6}});
    transform->SetRotations({{0, 0, 90}});
    transform->SetScales({{2, 2, 2}});
    transform->Set(0);
    Transform& t = plain->GetTransform();
    ExpectNear(t.LocalPosition(), {1, 2, 3});
    ExpectNear(t.LocalEulerAngles(), {0, 0, 90});
    ExpectNear(t.LocalScale(), {2, 2, 2});
    // A set carries position, rotation and scale together, and index 0 now exists both here and in
    // the single lists.
    transform->SetSets({{{7, 8, 9}, {0, 0, 45}, {5, 5, 5}}});
    transform->Set(0);  // the set wins over the single lists
    ExpectNear(t.LocalPosition(), {7, 8, 9});
    ExpectNear(t.LocalEulerAngles(), {0, 0, 45});
    ExpectNear(t.LocalScale(), {5, 5, 5});
    // There is no set at index 1, so the single lists apply again. Only the positions reach that
    // far, and the scale of 5 from the set stays.
    transform->Set(1);  // a position alone
    ExpectNear(t.LocalPosition(), {4, 5, 6});
    ExpectNear(t.LocalScale(), {5, 5, 5});
}

// Counts how often a button redraws it.
class CountingSetter : public SetterBase {
  public:
    int calls = 0;

  protected:
    void Set_(int, int, bool) override { ++calls; }
};

TEST_F(LookSetterTest, UpdateSetterReappliesSharedLooks) {
    auto material = Material::Create("Accent");
    material->SetColor(Color(0, 1, 0, 1));
    Node* panel = Add("Panel");
    // The panel stays inactive throughout, so the shared colour arrives only if the update setter
    // also finds components on inactive nodes.
    panel->SetActive(false);
    auto* image = panel->AddComponent<UiImage>();
    panel->AddComponent<CopyMaterialColor>()->SetMaterial(material);

    Node* buttonNode = Add("Button");
    auto* button = buttonNode->AddComponent<ButtonBase>();
    auto* look = buttonNode->AddComponent<CountingSetter>();
    // The button drives this setter when it refreshes its view, which makes the counter a measure
    // of refreshes.
    button->SetChangeState({look});

    auto* update = Add("Update")->AddComponent<SetterUpdate>();
    update->Set(3);  // both flags off: nothing
    EXPECT_EQ(image->Color(), Color::White());
    // The count is compared with this starting point, not with 0, because the button may have
    // drawn itself already.
    const int before = look->calls;

    update->SetCopyMaterialColor_SetColorAll(true);
    update->Set(-4);  // whatever the index
    EXPECT_EQ(image->Color(), Color(0, 1, 0, 1));
    // The two flags work separately: recolouring alone must not refresh any button.
    EXPECT_EQ(look->calls, before);

    update->SetButtonBase_UpdateViewAllActive(true);
    update->Set(0);
    // Only an increase is required, so the test does not depend on how many calls one refresh
    // makes.
    EXPECT_GT(look->calls, before);
}

}  // namespace
