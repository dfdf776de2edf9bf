#pragma once
// SDL as a source of input events: converts SDL's queue into InputEvents and waits for it.
// Finger ids become small numbers from 0 up, each reused once its finger has lifted, as the game
// expects of touch ids. Mouse events SDL makes up from touches, and touches made up from the
// mouse, are dropped: each device is seen once.

#include <memory>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class SdlEventSource {
  public:
    // Starts SDL's event subsystem (counted: SDL keeps it while anyone needs it).
    SdlEventSource();
    ~SdlEventSource();
    SdlEventSource(const SdlEventSource&) = delete;
    SdlEventSource& operator=(const SdlEventSource&) = delete;

    // Moves every pending SDL event into `out`, converted; events of no interest are dropped.
    void Pump(std::vector<InputEvent>& out);
    // Sleeps until SDL has an event or `seconds` have passed (negative: no time-out). The event
    // stays queued for Pump. True when an event is waiting.
    bool Wait(double seconds);

    // Thread-safe: ends a Wait early (the scheduler got work from another thread). Does nothing
    // while no source exists.
    static void WakeUp();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
