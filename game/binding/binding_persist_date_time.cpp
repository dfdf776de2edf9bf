/*
 * Provides the single explicit instantiation that the header's extern template declaration refers
 * to.
 */
#include "game/binding/binding_persist_date_time.h"

template class game::BindingPersistBase<engine::DateTime>;
