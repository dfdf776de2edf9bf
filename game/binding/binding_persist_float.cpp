/*
 * Instantiates the float persistence template once, since the header's extern declaration
 * suppresses implicit instantiation.
 */
#include "game/binding/binding_persist_float.h"

template class game::BindingPersistBase<float>;
