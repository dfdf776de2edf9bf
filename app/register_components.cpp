#include "app/register_components.h"

#include "app/demo_counter.h"
#include "engine/scene/component_registry.h"
#include "game/register_components.h"

namespace quorrel {

// A component of the executable itself goes here; the game's go into game/register_components.cpp.
void RegisterComponents() {
    game::RegisterComponents();
    engine::ComponentRegistry::Instance().Register<DemoCounter>();
}

}  // namespace quorrel
