#pragma once
// The selected language as a text bindable value, always one of `Languages`. The index of the
// selection lives in an int binding (`Binding`) that controls can bind to; either side may be
// changed and the other follows. Unless told otherwise a change also switches every localized
// element (LocalizeScript::SetLanguageCode).
//
// On its first enable the list selects the device's language when it is listed, else the first
// listed one, and writes that index into `Binding` (replacing what it held), and narrows
// `Binding`'s range to the list when it has one.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/binding/binding_int.h"
#include "game/binding/binding_string.h"
#include "rx/composite_disposable.h"
#include "rx/reactive_property.h"

namespace game {

class BindingString_LanguageList : public BindingStringBase {
    ENGINE_COMPONENT(BindingString_LanguageList)

  public:
    BindingString_LanguageList();

    std::optional<std::string> Value() const override { return Value_.Value(); }
    // An absent, empty or blank value selects the default language; one that is not listed
    // selects the first language.
    void SetValue(std::optional<std::string> value) override;
    rx::Observable<std::optional<std::string>> AsObservable() const override { return Value_; }

    void Reflect(engine::Reflector& r) override;

    BindingIntBase* Binding() const { return Binding_.Get(); }
    void SetBinding(BindingIntBase* binding) { Binding_ = binding; }
    bool ApplyLocalizeScript() const { return ApplyLocalizeScript_; }
    void SetApplyLocalizeScript(bool apply) { ApplyLocalizeScript_ = apply; }
    const std::vector<std::optional<std::string>>& Languages() const { return Languages_; }
    void SetLanguages(std::vector<std::optional<std::string>> languages) {
        Languages_ = std::move(languages);
    }
    bool Initialized() const { return Initialized_; }

    // The device's language when listed, else the first listed one; found once and kept.
    const std::optional<std::string>& DefaultLang();
    // Position of `lang` in the list (blank means the default language); 0 when not listed.
    int GetIndexOrDefault(const std::optional<std::string>& lang);
    // The listed code at `index`, or "zz" (which no element is named by) outside the list.
    std::string GetStringOrUnknown(int index) const;
    static std::string GetSystemLangCode();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Ref<BindingIntBase> Binding_;
    bool ApplyLocalizeScript_ = true;
    std::vector<std::optional<std::string>> Languages_{"en", "ja"};
    rx::ReactiveProperty<std::optional<std::string>> Value_;
    std::optional<std::optional<std::string>> DefaultLang_;  // outer: computed yet
    bool Initialized_ = false;
    rx::CompositeDisposable Disposer_;
};

}  // namespace game
