/*
 * Registers the component; its layout passes are inline in the class.
 */
#include "engine/ui/horizontal_layout_group.h"

ENGINE_REGISTER_COMPONENT(engine::HorizontalLayoutGroup);
