#pragma once
// Keeps the BindingStringBase on its node in the encrypted preferences, as a UTF-8 entry. An
// empty or absent text is never stored, so the entry keeps the last non-empty text.

#include <optional>
#include <string>

#include "game/binding/binding_persist_base.h"

namespace game {

class BindingPersistString : public BindingPersistBase<std::optional<std::string>> {
    ENGINE_COMPONENT(BindingPersistString)
};

}  // namespace game

extern template class game::BindingPersistBase<std::optional<std::string>>;
