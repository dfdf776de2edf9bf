/*
 * Supplies the overloads without a culture argument by passing the current culture to the
 * two-argument overloads, which derived classes implement.
 */
#include "game/binding/binding_base.h"

namespace game {

std::optional<std::string> BindingBase::ToString(std::string_view format) const {
    return ToString(format, engine::Culture::Current());
}

rx::Observable<std::optional<std::string>> BindingBase::AsObservableString(
    std::string_view format) const {
    return AsObservableString(format, engine::Culture::Current());
}

}  // namespace game
