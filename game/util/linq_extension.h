#pragma once
// The front door of the sequence helpers, under the names the game's code calls: lazy line
// reading (line_range.h) and picking a random element (random_pick.h).

#include <string>
#include <utility>

#include "game/util/line_range.h"
#include "game/util/random_pick.h"

namespace game {

class LinqExtension {
  public:
    static LineRange ReadLines(std::string text) { return LineRange(std::move(text)); }

    // An element at a uniformly random index; std::out_of_range for an empty sequence.
    template <class Sequence>
    static auto RandomAt(const Sequence& sequence) -> decltype(*std::begin(sequence)) {
        return RandomElement(sequence);
    }
};

}  // namespace game
