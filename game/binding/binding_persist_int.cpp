/*
 * Instantiates the int persistence template once, to match the header's extern template
 * declaration.
 */
#include "game/binding/binding_persist_int.h"

template class game::BindingPersistBase<std::int32_t>;
