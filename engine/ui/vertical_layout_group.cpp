/*
 * Makes VerticalLayoutGroup known to the engine's component registry.
 */
#include "engine/ui/vertical_layout_group.h"

ENGINE_REGISTER_COMPONENT(engine::VerticalLayoutGroup);
