#pragma once
// The game's components, made known to the component registry by name.

namespace game {

// Registers the engine's components and every component of the game that a scene file may name.
// Call it once before loading a scene; calling it again does nothing.
void RegisterComponents();

}  // namespace game
