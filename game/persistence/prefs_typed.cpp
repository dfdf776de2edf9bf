/*
 * Registers the four typed preference bases with the component registry, all as abstract.
 */
#include "game/persistence/prefs_typed.h"

namespace game {

ENGINE_REGISTER_ABSTRACT_COMPONENT(PrefsInt);
ENGINE_REGISTER_ABSTRACT_COMPONENT(PrefsFloat);
ENGINE_REGISTER_ABSTRACT_COMPONENT(PrefsString);
ENGINE_REGISTER_ABSTRACT_COMPONENT(PrefsLong);

}  // namespace game
