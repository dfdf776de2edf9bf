#pragma once
// The executable's own components on top of the game's.

namespace quorrel {

// Registers the engine's and the game's components and the executable's demo components.
// Idempotent.
void RegisterComponents();

}  // namespace quorrel
