#pragma once
// A bindable value of type T: the value, its change stream and their text forms.

#include <optional>
#include <string>
#include <string_view>

#include "game/binding/binding_base.h"
#include "game/binding/binding_text.h"

namespace game {

template <class T>
class BindingValueBase : public BindingBase, public IBindingValue<T> {
  public:
    using ValueType = T;
    using BindingBase::AsObservableString;
    using BindingBase::ToString;

    std::optional<std::string> ToString(std::string_view format,
                                        const engine::Culture& formatProvider) const override {
        return BindingText::Format(this->Value(), format, formatProvider);
    }

    // The value stream mapped through ToString: the current text at once, then one text per
    // change of the value.
    rx::Observable<std::optional<std::string>> AsObservableString(
        std::string_view format, const engine::Culture& formatProvider) const override {
        return this->AsObservable().Select([format = std::string(format), culture = formatProvider](
                                               const T& v) -> std::optional<std::string> {
            return BindingText::Format(v, format, culture);
        });
    }
};

}  // namespace game
