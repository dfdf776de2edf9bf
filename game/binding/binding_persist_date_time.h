#pragma once
// Keeps the BindingDateTimeBase on its node in the encrypted preferences, as 8-byte UTC ticks;
// it reads back as the same instant, in UTC.

#include "engine/core/date_time.h"

#include "game/binding/binding_persist_base.h"

namespace game {

class BindingPersistDateTime : public BindingPersistBase<engine::DateTime> {
    ENGINE_COMPONENT(BindingPersistDateTime)
};

}  // namespace game

extern template class game::BindingPersistBase<engine::DateTime>;
