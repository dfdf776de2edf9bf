#pragma once
// Execution-order priorities of the components that must run before the rest (lower first).
// App configures the engine, the start-up migration rewrites old entries before any persistent
// binding reads them, and then everything else runs in scene order. The screen state starts
// after everything else, so every first-frame subscription (App's Initialize loop included)
// hears the first screen.

namespace game::ExecutionOrder {
inline constexpr int App = -1000;
inline constexpr int Patch = -900;
inline constexpr int PersistentBinding = -800;
inline constexpr int Default = 0;
inline constexpr int Scene = 1000;
}  // namespace game::ExecutionOrder
