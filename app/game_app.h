#pragma once
// The executable's run: sets up the platform, the window or the offscreen surface, input, audio
// and the UI renderer, loads assets/scene/main.json and runs frames until quit.

#include "app/options.h"

namespace quorrel {

// The process's exit code: 0; 1 for a failure while running; 2 for a bad script or scene;
// kNoDisplay when no window could be opened and nothing was given to run headless.
inline constexpr int kNoDisplay = 3;
int RunGame(const Options& options);

}  // namespace quorrel
