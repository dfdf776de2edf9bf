/*
 * Draws pseudo-random numbers from one generator state shared by the whole process. A 64-bit seed
 * is spread over four words, NextU64 steps them, and the integer and float draws are built on that
 * step. Each draw therefore moves the sequence for later ones, whichever function asks.
 */
#include "engine/core/random.h"

#include <chrono>

namespace engine {

namespace {
// xoshiro256** seeded through splitmix64.
struct State {
    std::uint64_t s[4];
};
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
State Seeded(std::uint64_t seed) {
    State st;
    // SplitMix advances the local seed on each call and maps different inputs to different
    // outputs, so even seed 0 cannot give the all-zero state that xoshiro never leaves.
    for (auto& v : st.s) v = SplitMix(seed);
    return st;
}
State& Gen() {
    static State st = Seeded(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return st;
}
inline std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
    Gen() = Seeded(seed);
}

std::uint64_t Random::NextU64() {
    auto& s = Gen().s;
    std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting: from INT_MIN to INT_MAX the span is 4294967295, too large for
    // int.
    std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw uniform.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t v;
    do v = NextU64();
    while (v >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(v % span));
}

float Random::Value() {
    // The top 24 bits over 2^24 - 1, so both 0 and 1 can come out.
    return static_cast<float>((NextU64() >> 40) / static_cast<double>((1u << 24) - 1));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
