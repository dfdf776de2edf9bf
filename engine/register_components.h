#pragma once
// The engine's components, made known to the component registry by name.

namespace engine {

// Registers every component of the engine that a scene file may name. Call it once before loading
// a scene (the executable, the tools and the test mains do); calling it again does nothing.
void RegisterComponents();

}  // namespace engine
