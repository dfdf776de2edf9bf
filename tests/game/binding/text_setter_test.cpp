/*
 * Checks how SetterText writes to a text: first the plain entry, then the localized one over it,
 * and for colour the plain entry, the material and the hue shift in that order. An entry that is
 * absent or past the end of its list skips its step and leaves the earlier result. The fixture
 * puts the setter on the label itself, where it finds its text without being given a target, and
 * keeps a localized element with one child per language.
 */
#include <gtest/gtest.h>

#include "engine/scene/material.h"
#include "engine/ui/text.h"
#include "game/binding/setter_text.h"
#include "game/localize/localize_script.h"
#include "setter_fixture.h"

using game::LocalizeScript;
using game::SetterText;

namespace {

using namespace settertest;

class TextSetterTest : public SetterFixture {
  protected:
    void SetUp() override {
        SetterFixture::SetUp();
        // The localization state is static, so it is reset here and again in TearDown to keep one
        // test's language out of the next.
        LocalizeScript::ResetForTests();
        // A localized element with English active and Japanese inactive.
        Node* element = Add("Title");
        localized = element->AddComponent<LocalizeScript>();
        // The child's name is its language code; UpdateNode("ja") later selects the other child by
        // that name.
        Node* en = Add("en", element);
        en->AddComponent<Text>()->SetText("Hello");
        Node* ja = Add("ja", element);
        ja->AddComponent<Text>()->SetText("Konnichiwa");
        ja->SetActive(false);

        Node* node = Add("Label");
        text = node->AddComponent<Text>();
        text->SetText("start");
        setter = node->AddComponent<SetterText>();
    }
    void TearDown() override {
        LocalizeScript::ResetForTests();
        SetterFixture::TearDown();
    }
    LocalizeScript* localized = nullptr;
    Text* text = nullptr;
    SetterText* setter = nullptr;
};

TEST_F(TextSetterTest, TheLocalizedEntryComesAfterTheTextAndWins) {
    setter->SetText({"plain", "only text", std::nullopt});
    // One localized entry against three texts: index 0 has both, while 1 and 2 fall back to the
    // text list.
    setter->SetLocalizeText({localized});
    setter->Set(0);
    EXPECT_EQ(text->GetText(), "Hello");
    setter->Set(1);
    EXPECT_EQ(text->GetText(), "only text");
    setter->Set(2);  // an absent text leaves the text alone
    EXPECT_EQ(text->GetText(), "only text");

    // The active language's child is read at the time of the call.
    localized->UpdateNode("ja");
    setter->Set(0);
    EXPECT_EQ(text->GetText(), "Konnichiwa");
}

TEST_F(TextSetterTest, FontSizeColourMaterialAndShiftInOrder) {
    auto material = Material::Create("Accent");
    material->SetColor(Color(0, 0, 1, 1));
    setter->SetFontSize({20, 30});
    setter->SetColors({Color(1, 0, 0, 1), Color(0, 1, 0, 1)});
    setter->SetColorsByMaterial({nullptr, material});
    // A single shift entry, so only index 0 is shifted: red at hue 0 plus 120 degrees gives green.
    // At index 1 the green entry is replaced by the blue material and stays blue.
    setter->SetColorH({120});
    setter->Set(0);
    EXPECT_EQ(text->FontSize(), 20);
    ExpectNear(text->Color(), Color(0, 1, 0, 1));  // red shifted a third of a turn
    setter->Set(1);
    EXPECT_EQ(text->FontSize(), 30);
    ExpectNear(text->Color(), Color(0, 0, 1, 1));  // material, then no shift entry
    setter->Set(-1);
    EXPECT_EQ(text->FontSize(), 30);
    EXPECT_EQ(text->GetText(), "start");
}

TEST_F(TextSetterTest, ApplyChildrenSkipsItsNodeAndNodesWithTheirOwnSetter) {
    Node* panel = Add("Panel");
    auto* own = panel->AddComponent<Text>();
    auto* parentSetter = panel->AddComponent<SetterText>();
    parentSetter->SetApplyChildren(true);
    parentSetter->SetText({"set"});
    Node* a = Add("A", panel);
    auto* textA = a->AddComponent<Text>();
    Node* hidden = Add("Hidden", a);
    // Inactive nodes are reached too, at any depth below the panel shown here.
    hidden->SetActive(false);
    auto* textHidden = hidden->AddComponent<Text>();
    Node* b = Add("B", panel);
    auto* textB = b->AddComponent<Text>();
    // Its own setter takes this node out of the parent's reach. That setter is not called, so the
    // text stays empty.
    b->AddComponent<SetterText>();

    parentSetter->Set(0);
    EXPECT_EQ(textA->GetText(), "set");
    EXPECT_EQ(textHidden->GetText(), "set");
    EXPECT_EQ(own->GetText(), "");
    EXPECT_EQ(textB->GetText(), "");
}

TEST_F(TextSetterTest, WithoutATextNothingHappens) {
    auto* bare = Add("Bare")->AddComponent<SetterText>();
    bare->SetText({"x"});
    bare->Set(0);
    // The label elsewhere in the scene keeps its text, so the setter does not go looking beyond
    // its own node.
    EXPECT_EQ(text->GetText(), "start");
}

}  // namespace
