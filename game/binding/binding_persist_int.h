#pragma once
// Keeps the BindingIntBase on its node in the encrypted preferences, as a 4-byte int entry.

#include <cstdint>

#include "game/binding/binding_persist_base.h"

namespace game {

class BindingPersistInt : public BindingPersistBase<std::int32_t> {
    ENGINE_COMPONENT(BindingPersistInt)
};

}  // namespace game

extern template class game::BindingPersistBase<std::int32_t>;
