#pragma once
// The input system of an engine: queues platform events, applies them to the input state at the
// start of each frame, and runs the UI event system in the UiEvents phase.
//
// Events from SDL and from the injector (tests, input scripts) take the same path: they are
// queued as InputEvents and applied in order at the next frame's Input phase. A second change of
// the same finger, button or key within one frame waits for the next frame, together with the
// events behind it, so every press and release is seen by the frame's handlers. Window events
// are applied there too: a resize sets the screen size and redraws, losing focus pauses the
// engine (and cancels the touches), regaining it resumes, and a quit request ends the loop.
//
// Construct it after the Engine and destroy it before.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include "engine/input/event_system.h"
#include "engine/input/input_event.h"

namespace engine {

class Engine;
class SdlEventSource;

class InputSystem {
  public:
    // With `sdlEvents`, SDL's event queue is read every frame (the windowed and headless game);
    // without, only injected events arrive (unit tests).
    explicit InputSystem(Engine& engine, bool sdlEvents = false);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The latest one constructed and still alive.
    static InputSystem* Current();

    Engine& GetEngine() const { return engine_; }
    EventSystem& GetEventSystem() { return *events_; }
    bool SdlEventsEnabled() const { return sdl_ != nullptr; }

    // Queues an event for the next frame and asks for that frame.
    void Enqueue(InputEvent event);
    std::size_t QueuedEventCount() const { return queue_.size(); }

    // The wait of Engine::Run: sleeps until an event, a WakeUp or the time-out (negative: none).
    void Wait(double seconds);
    std::function<void(double)> WaitFunction() {
        return [this](double seconds) { Wait(seconds); };
    }
    // Thread-safe: ends the current or next Wait early. Installed as the reactive scheduler's
    // wake-up, so work posted from another thread wakes the loop.
    static void WakeUp();

  private:
    void RunInputPhase();
    void PumpSdl();
    // A trip to the background or back: the platform's listeners, then the scene.
    void SetPaused(bool paused);
    bool ApplyWindowEvent(const InputEvent& event);

    Engine& engine_;
    InputSystem* previous_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<SdlEventSource> sdl_;
    std::deque<InputEvent> queue_;
    int inputHook_ = 0;
    int uiHook_ = 0;
};

}  // namespace engine
