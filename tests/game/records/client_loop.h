#pragma once
// Runs frames (the scheduler's part of them) until a condition holds, with real time passing,
// so HTTP transfers advance as they do in the game.

#include <chrono>
#include <functional>
#include <thread>

#include "tests/rx/frame_loop.h"

namespace game::testing {

inline bool RunFramesUntil(rx::testing::FrameLoop& loop, const std::function<bool()>& done,
                           double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        loop.Step(0.001);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace game::testing
