#pragma once
// The engine's random numbers: one generator for the game, seeded from the clock at start-up
// and reseedable for deterministic runs.

#include <cstdint>

namespace engine {

class Random {
  public:
    static void InitState(std::uint64_t seed);
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
    static std::uint64_t NextU64();
};

}  // namespace engine
