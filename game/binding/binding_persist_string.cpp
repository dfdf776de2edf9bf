/*
 * Instantiates the optional-text persistence template once, to match the header's extern template
 * declaration.
 */
#include "game/binding/binding_persist_string.h"

template class game::BindingPersistBase<std::optional<std::string>>;
