#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object.h"

#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/localize/localize_placeholder.h"
#include "game/localize/localize_script.h"
#include "localize_fixture.h"

using game::LocalizeScript;

namespace {

TEST_F(LocalizeTest, SwitchingActivatesTheCodeFallsBackToEnglishAndLeavesDecoration) {
    LocalizeScript* e = Element({"en", "ja", "_frame"});
    e->GetNode()->Find("_frame")->SetActive(false);  // decoration keeps whatever state it has

    struct Step {
        const char* code;
        const char* states;
    };
    const Step steps[] = {
        {"ja", "en:0 ja:1 _frame:0"}, {"fr", "en:1 ja:0 _frame:0"},  // no French child: English
        {"zz", "en:1 ja:0 _frame:0"}, {"ja", "en:0 ja:1 _frame:0"}, {"", "en:1 ja:0 _frame:0"},
    };
    for (const Step& s : steps) {
        LocalizeScript::SetLanguageCode(s.code);
        EXPECT_EQ(LocalizeScript::LanguageCode(), s.code);
        EXPECT_EQ(States(e), s.states) << s.code;
    }
}

TEST_F(LocalizeTest, ElementsWithoutTheCodeOrEnglishShowNoVariant) {
    LocalizeScript* e = Element({"de", "", "ja", "_x"});
    LocalizeScript::SetLanguageCode("fr");
    EXPECT_EQ(States(e), "de:0 :0 ja:0 _x:1");
}

TEST_F(LocalizeTest, EveryElementSwitchesInactiveOnesIncludedButNotLaterOnes) {
    engine::Node* hidden = scene_.CreateRoot("Hidden");
    hidden->SetActive(false);
    LocalizeScript* inside = Element({"en", "ja"}, hidden);
    LocalizeScript* top = Element({"ja", "en"});
    LocalizeScript::SetLanguageCode("ja");
    EXPECT_EQ(States(inside), "en:0 ja:1");
    EXPECT_EQ(States(top), "ja:1 en:0");

    LocalizeScript* late = Element({"en", "ja"});
    EXPECT_EQ(States(late), "en:1 ja:1");  // as built, until the next change
    LocalizeScript::SetLanguageCode("en");
    EXPECT_EQ(States(late), "en:1 ja:0");
}

TEST_F(LocalizeTest, SettingTheCurrentCodeTouchesNothing) {
    LocalizeScript* e = Element({"en", "ja"});
    LocalizeScript::SetLanguageCode("ja");
    e->GetNode()->Find("en")->SetActive(true);  // changed by hand
    LocalizeScript::SetLanguageCode("ja");
    EXPECT_EQ(States(e), "en:1 ja:1");
}

TEST_F(LocalizeTest, UpdateNodeReportsWhetherTheLanguageExists) {
    LocalizeScript* e = Element({"en", "ja"});
    EXPECT_TRUE(e->UpdateNode("ja"));
    EXPECT_FALSE(e->UpdateNode("fr"));
    EXPECT_EQ(States(e), "en:0 ja:0");
    EXPECT_FALSE(e->UpdateNode("JA"));  // exact names only
}

TEST_F(LocalizeTest, ChildQueries) {
    LocalizeScript* e = Element({"en", "ja", "_deco", "ja"});
    e->GetNode()->CreateChild("ja");  // a third "ja", without a text
    LocalizeScript::SetLanguageCode("ja");

    // By name, active or not.
    EXPECT_EQ(e->GetChildComponent<engine::Text>("en")->GetText(), "en");
    EXPECT_EQ(e->GetChildNodes("ja").ToVector().size(), 3u);
    EXPECT_EQ(e->GetChildComponents<engine::Text>("ja").ToVector().size(), 2u);
    EXPECT_EQ(e->GetChildNode("fr"), nullptr);
    EXPECT_EQ(e->GetChildComponent<engine::Text>("fr"), nullptr);
    // Absent language: the active children, "_" ones not excluded.
    std::vector<std::string> names;
    for (engine::Node* n : e->GetChildNodes()) names.push_back(n->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"ja", "_deco", "ja", "ja"}));
    EXPECT_EQ(e->GetChildComponent<engine::Text>()->GetText(), "ja");
    // Stops at the first match.
    EXPECT_EQ(e->GetChildNode(), e->GetNode()->GetChild(1));
}

TEST_F(LocalizeTest, PlaceholderTakesTheActiveTextAndThePreviousEnabledState) {
    LocalizeScript* label = Element({"en", "ja"});
    LocalizeScript::SetLanguageCode("ja");

    auto detached = std::make_unique<engine::Node>("Field");
    auto* field = detached->AddComponent<engine::InputField>();
    auto* old = detached->CreateChild("Old")->AddComponent<engine::Text>();
    field->SetPlaceholder(old);
    field->SetText("typed");  // a placeholder is hidden while there is text
    auto* placeholder = detached->AddComponent<game::LocalizePlaceholder>();
    placeholder->SetTarget(label);
    scene_.AddRoot(std::move(detached));

    auto* ja = label->GetChildComponent<engine::Text>("ja");
    EXPECT_EQ(field->Placeholder(), ja);
    EXPECT_FALSE(old->Enabled());
    EXPECT_FALSE(ja->Enabled());

    // No text under the active child: the field is left without a placeholder.
    LocalizeScript* empty = Element({"en"});
    engine::Object::DestroyImmediate(empty->GetNode()->Find("en")->GetComponent<engine::Text>());
    placeholder->SetTarget(empty);
    LocalizeScript::SetLanguageCode("en");
    placeholder->SetEnabled(false);
    placeholder->SetEnabled(true);
    EXPECT_EQ(field->Placeholder(), nullptr);
}

}  // namespace

// Closes another element when its own variant is switched off, as a panel's hook may.
class DestroysOnDisable : public engine::Component {
  public:
    engine::Ref<engine::Node> victim;

  protected:
    void OnDisable() override { engine::Object::Destroy(victim.Get()); }
};

TEST_F(LocalizeTest, AnElementDestroyedByAnotherOnesSwitchIsSkipped) {
    // Outside a frame Destroy frees at once, so the switch must not touch the destroyed one.
    LocalizeScript* first = Element({"en", "ja"});
    LocalizeScript* second = Element({"en", "ja"});
    first->GetNode()->Find("en")->AddComponent<DestroysOnDisable>()->victim = second->GetNode();
    ASSERT_FALSE(engine::DestroyQueue::InFrame());

    LocalizeScript::SetLanguageCode("ja");
    EXPECT_EQ(States(first), "en:0 ja:1");
    EXPECT_EQ(LocalizeScript::GetAllScript(), std::vector<LocalizeScript*>{first});
}
