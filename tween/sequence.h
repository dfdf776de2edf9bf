#pragma once

#include <functional>

#include "tween/tween.h"

namespace tween {

// A timeline of tweens and callbacks played as one tween. Added tweens become owned by the
// sequence (they leave the library's own update and die with the sequence). A sequence is
// built before it starts: additions after its first update are ignored, as are tweens that
// have already started or belong to another sequence.
class Sequence : public TweenApi<Sequence> {
  public:
    Sequence() = default;
    explicit Sequence(detail::Handle h) : TweenApi(h) {}

    // At the current end of the sequence.
    Sequence& Append(Tween t);
    // At the same time as the most recent Append (or Join).
    Sequence& Join(Tween t);
    // At `at` seconds from the start of the sequence.
    Sequence& Insert(float at, Tween t);
    Sequence& AppendInterval(float seconds);
    // Moves everything added so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);
};

// A new, empty sequence. It plays automatically when the auto-play mode covers sequences.
Sequence CreateSequence();

}  // namespace tween
