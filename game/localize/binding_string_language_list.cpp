/*
 * Keeps a language code and an index into one list of codes in step. SetValue is the common path:
 * it resolves the request to an index, turns that into a code, and passes them to LocalizeScript,
 * the bound integer and the reactive value. OnEnable sets the range and first language once, then
 * subscribes so that index changes come back through SetValue; OnDisable drops the subscription.
 */
#include "game/localize/binding_string_language_list.h"

#include "game/localize/localize_script.h"
#include "game/util/csharp_extension.h"
#include "game/util/engine_extension.h"
#include "game/util/reflect_property.h"

namespace game {

namespace {
constexpr const char* kUnknownCode = "zz";
}

BindingString_LanguageList::BindingString_LanguageList() = default;

void BindingString_LanguageList::Reflect(engine::Reflector& r) {
    BindingStringBase::Reflect(r);
    r.Field("Binding", Binding_);
    r.Field("ApplyLocalizeScript", ApplyLocalizeScript_);
    r.Field("Languages", Languages_);
    ReflectProperty(r, "_Value", Value_);
}

std::string BindingString_LanguageList::GetSystemLangCode() {
    return EngineExtension::GetCurrentLanguageCode();
}

const std::optional<std::string>& BindingString_LanguageList::DefaultLang() {
    // Worked out once and kept, so later changes to the list or the system language do not alter
    // it. With en and fr listed and a system code of de, the result is en; an empty list gives an
    // absent code, which is cached too.
    if (!DefaultLang_) {
        const std::string system = GetSystemLangCode();
        std::optional<std::string> found;
        for (const auto& lang : Languages_)
            if (lang && *lang == system) {
                found = lang;
                break;
            }
        if (!found && !Languages_.empty()) found = Languages_.front();
        DefaultLang_ = found;
    }
    return *DefaultLang_;
}

// A blank request means the default language, but an unlisted one gives index 0, whatever the
// default is: with en and fr listed and fr the default, de gives 0 and a blank gives 1. Of
// duplicates, the first wins.
int BindingString_LanguageList::GetIndexOrDefault(const std::optional<std::string>& lang) {
    const std::optional<std::string>& wanted =
        CSharpExtension::IsNullOrWhiteSpace(lang) ? DefaultLang() : lang;
    for (std::size_t i = 0; i < Languages_.size(); ++i)
        if (Languages_[i] == wanted) return static_cast<int>(i);
    return 0;
}

std::string BindingString_LanguageList::GetStringOrUnknown(int index) const {
    // Index 0 can still be out of range here, when the list is empty.
    if (index < 0 || static_cast<std::size_t>(index) >= Languages_.size()) return kUnknownCode;
    const auto& lang = Languages_[static_cast<std::size_t>(index)];
    return lang ? *lang : kUnknownCode;
}

void BindingString_LanguageList::SetValue(std::optional<std::string> value) {
    const int index = GetIndexOrDefault(value);
    const std::string code = GetStringOrUnknown(index);
    if (ApplyLocalizeScript_) LocalizeScript::SetLanguageCode(code);
    // While enabled, this write may re-enter SetValue through the subscription.
    if (BindingIntBase* binding = Binding_.Get()) binding->SetValue(index);
    Value_.SetValue(code);
}

void BindingString_LanguageList::OnEnable() {
    BindingIntBase* binding = Binding_.Get();
    if (!Initialized_) {
        Initialized_ = true;
        // The cast gives null for a missing binding as well as for one without a range. The limits
        // go in before the first SetValue, so three languages allow 0 to 2 by then.
        if (auto* range = dynamic_cast<IBindingRange<std::int32_t>*>(binding)) {
            range->SetMin(0);
            range->SetMax(static_cast<std::int32_t>(Languages_.size()) - 1);
        }
        SetValue(DefaultLang());
        // The index was just written from the default; only later indexes are choices.
        if (binding)
            Disposer_.Add(binding->AsObservable().Skip(1).Subscribe(
                [this](const std::int32_t& index) { SetValue(GetStringOrUnknown(index)); }));
        return;
    }
    // Nothing is skipped on later enables, so an index changed while disabled is picked up.
    if (binding)
        Disposer_.Add(binding->AsObservable().Subscribe(
            [this](const std::int32_t& index) { SetValue(GetStringOrUnknown(index)); }));
}

void BindingString_LanguageList::OnDisable() {
    // The callbacks capture this, and OnEnable adds a new one each time, so a leftover would
    // handle each change twice.
    Disposer_.Clear();
}

}  // namespace game
