#pragma once

namespace rx {

// The payload of streams that only say "it happened" (taps, ticks of a signal).
struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace rx
