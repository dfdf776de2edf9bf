#include <gtest/gtest.h>

#include "game/binding/binding_int.h"
#include "game/localize/binding_string_language_list.h"
#include "game/localize/localize_script.h"
#include "localize_fixture.h"
#include "rx/composite_disposable.h"

using game::BindingInt;
using game::BindingString_LanguageList;
using game::LocalizeScript;

namespace {

class LanguageListTest : public LocalizeTest {
  protected:
    // The list and its index binding, configured detached and woken together like a scene.
    BindingString_LanguageList* MakeList(const char* deviceLocale, int initialIndex = 0) {
        engine::Application::SetDeviceLocale(std::string(deviceLocale));
        auto node = std::make_unique<engine::Node>("Language");
        index_ = node->AddComponent<BindingInt>();
        index_->SetValue(initialIndex);
        auto* list = node->AddComponent<BindingString_LanguageList>();
        list->SetBinding(index_);
        scene_.AddRoot(std::move(node));
        return list;
    }
    BindingInt* index_ = nullptr;
};

TEST_F(LanguageListTest, FirstEnableSelectsTheDeviceLanguageWhenListed) {
    struct Case {
        const char* locale;
        const char* value;
        int index;
    };
    for (const Case c : {Case{"ja_JP", "ja", 1}, Case{"fr_FR", "en", 0}, Case{"en_US", "en", 0}}) {
        LocalizeScript::ResetForTests();
        LocalizeScript* e = Element({"en", "ja"});
        BindingString_LanguageList* list = MakeList(c.locale, 1);  // the index held is replaced
        EXPECT_EQ(list->Value(), c.value) << c.locale;
        EXPECT_EQ(index_->Value(), c.index) << c.locale;
        EXPECT_EQ(LocalizeScript::LanguageCode(), c.value);
        EXPECT_EQ(States(e), c.index == 1 ? "en:0 ja:1" : "en:1 ja:0");
        // The index binding is narrowed to the list.
        EXPECT_EQ(index_->Min(), 0);
        EXPECT_EQ(index_->Max(), 1);
        engine::Object::DestroyImmediate(list->GetNode());
        engine::Object::DestroyImmediate(e->GetNode());
    }
}

TEST_F(LanguageListTest, ValueAlwaysBecomesAListedCode) {
    BindingString_LanguageList* list = MakeList("ja_JP");
    std::vector<std::optional<std::string>> published;
    rx::CompositeDisposable d;
    d.Add(list->AsObservable().Subscribe(
        [&](const std::optional<std::string>& v) { published.push_back(v); }));

    struct Case {
        std::optional<std::string> set;
        const char* value;
        int index;
    };
    const Case cases[] = {
        {"de", "en", 0},                           // not listed: the first language
        {"ja", "ja", 1},         {"  ", "ja", 1},  // blank: the default (the device's) language
        {std::nullopt, "ja", 1}, {"en", "en", 0},
        {"", "ja", 1},           {"JA", "en", 0},  // exact comparison
    };
    for (const Case& c : cases) {
        list->SetValue(c.set);
        EXPECT_EQ(list->Value(), c.value) << c.set.value_or("(absent)");
        EXPECT_EQ(index_->Value(), c.index) << c.set.value_or("(absent)");
    }
    EXPECT_EQ(published,
              (std::vector<std::optional<std::string>>{"ja", "en", "ja", "en", "ja", "en"}));
}

TEST_F(LanguageListTest, TheIndexBindingDrivesTheLanguage) {
    LocalizeScript* e = Element({"en", "ja"});
    BindingString_LanguageList* list = MakeList("fr_FR");
    EXPECT_EQ(States(e), "en:1 ja:0");

    index_->SetValue(1);
    EXPECT_EQ(list->Value(), "ja");
    EXPECT_EQ(States(e), "en:0 ja:1");
    index_->SetValue(7);  // clamped by the narrowed range
    EXPECT_EQ(index_->Value(), 1);

    // An index outside the list (a binding with a wider range) names "zz", which is not listed:
    // the first language is selected and the index follows.
    index_->SetMax(5);
    index_->SetValue(5);
    EXPECT_EQ(list->Value(), "en");
    EXPECT_EQ(index_->Value(), 0);
    EXPECT_EQ(States(e), "en:1 ja:0");
    EXPECT_EQ(list->GetStringOrUnknown(-1), "zz");
}

TEST_F(LanguageListTest, DisabledListIgnoresTheIndexAndCatchesUpWhenEnabledAgain) {
    BindingString_LanguageList* list = MakeList("fr_FR");
    list->SetEnabled(false);
    index_->SetValue(1);
    EXPECT_EQ(list->Value(), "en");
    EXPECT_EQ(LocalizeScript::LanguageCode(), "en");
    list->SetEnabled(true);  // the current index applies at once, not the default again
    EXPECT_EQ(list->Value(), "ja");
    EXPECT_EQ(LocalizeScript::LanguageCode(), "ja");
}

TEST_F(LanguageListTest, WithoutApplyTheElementsStayAsTheyAre) {
    engine::Application::SetDeviceLocale(std::string("ja_JP"));
    auto node = std::make_unique<engine::Node>("Language");
    auto* list = node->AddComponent<BindingString_LanguageList>();
    list->SetApplyLocalizeScript(false);
    list->SetLanguages({"en", std::nullopt, "ja"});
    scene_.AddRoot(std::move(node));
    // No index binding: a missing reference is skipped.
    EXPECT_EQ(list->Value(), "ja");
    EXPECT_EQ(LocalizeScript::LanguageCode(), "");
    EXPECT_EQ(list->GetStringOrUnknown(1), "zz");  // an absent entry
    EXPECT_EQ(list->GetIndexOrDefault("ja"), 2);
}

}  // namespace
