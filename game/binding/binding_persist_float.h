#pragma once
// Keeps the BindingFloatBase on its node in the encrypted preferences, as a float entry (a
// volume, a level).

#include "game/binding/binding_persist_base.h"

namespace game {

class BindingPersistFloat : public BindingPersistBase<float> {
    ENGINE_COMPONENT(BindingPersistFloat)
};

}  // namespace game

extern template class game::BindingPersistBase<float>;
