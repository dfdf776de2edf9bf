#pragma once
// Picking an element of a sequence at random.

#include <iterator>
#include <stdexcept>

#include "engine/core/random.h"

namespace game {

// An element at a uniformly random index, drawn from the engine's generator.
// std::out_of_range for an empty sequence (a caller's mistake).
template <class Sequence>
auto RandomElement(const Sequence& sequence) -> decltype(*std::begin(sequence)) {
    const auto count = static_cast<int>(std::size(sequence));
    if (count <= 0) throw std::out_of_range("RandomAt of an empty sequence");
    auto it = std::begin(sequence);
    std::advance(it, engine::Random::Range(0, count));
    return *it;
}

}  // namespace game
