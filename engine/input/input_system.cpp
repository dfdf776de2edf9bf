/*
 * Gathers InputEvents from Enqueue and from SDL in one queue and drains it in the engine's Input
 * phase; a second hook runs the UI event system. An event that cannot be applied yet stops the
 * drain and stays at the front, so order holds across frames. Leftover events request another
 * frame. Between frames Wait sleeps on SDL or on a condition variable, and WakeUp signals both.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/sdl_event_source.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "rx/main_thread_scheduler.h"

namespace engine {

namespace {

InputSystem* g_current = nullptr;

// Wakes a Wait without SDL (headless runs without an SDL event queue).
struct Waker {
    std::mutex mutex;
    std::condition_variable cv;
    bool woken = false;
};
Waker& TheWaker() {
    static Waker w;
    return w;
}

}  // namespace

// previous_ is read from g_current before the body overwrites it, so destroying a nested system
// makes the earlier one current again.
InputSystem::InputSystem(Engine& engine, bool sdlEvents)
    : engine_(engine), previous_(g_current), events_(std::make_unique<EventSystem>(&engine)) {
    g_current = this;
    Input::Clear();
    if (sdlEvents) sdl_ = std::make_unique<SdlEventSource>();
    // Work posted from other threads must end the loop's sleep.
    rx::MainThreadScheduler::Instance().SetWakeup(&InputSystem::WakeUp);
    inputHook_ = engine_.AddPhaseHook(FramePhase::Input, [this] { RunInputPhase(); });
    uiHook_ = engine_.AddPhaseHook(FramePhase::UiEvents, [this] { events_->Process(); });
}

InputSystem::~InputSystem() {
    // Both hooks capture this, so they must be gone before the members are.
    engine_.RemovePhaseHook(inputHook_);
    engine_.RemovePhaseHook(uiHook_);
    if (g_current == this) g_current = previous_;
}

InputSystem* InputSystem::Current() {
    return g_current;
}

void InputSystem::Enqueue(InputEvent event) {
    queue_.push_back(std::move(event));
    engine_.RequestFrames(1);
}

void InputSystem::PumpSdl() {
    std::vector<InputEvent> events;
    sdl_->Pump(events);
    for (auto& e : events) queue_.push_back(std::move(e));
}

void InputSystem::SetPaused(bool paused) {
    // The platform's pause listeners hear it first, then the scene's components.
    Application::SetPaused(paused);
    engine_.SetPaused(paused);
}

bool InputSystem::ApplyWindowEvent(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::Resize:
            // A zero or negative size keeps the last screen size, yet the event still counts as
            // applied.
            if (e.width > 0 && e.height > 0) Screen::SetSize(e.width, e.height);
            Engine::MarkDirty();
            return true;
        // Returning false keeps the event queued, so the pause waits until a later frame's cancel
        // succeeds.
        case InputEventType::FocusLost:
            // A finger cannot stay down across a trip to the background.
            if (!Input::CancelAllTouches()) return false;
            SetPaused(true);
            return true;
        case InputEventType::FocusGained:
            SetPaused(false);
            return true;
        case InputEventType::Exposed:
            Engine::MarkDirty();
            return true;
        case InputEventType::Quit:
            engine_.Quit();
            return true;
        default:
            return true;
    }
}

void InputSystem::RunInputPhase() {
    if (sdl_) PumpSdl();
    Input::BeginFrame();
    std::size_t used = 0;
    while (used < queue_.size()) {
        const InputEvent& e = queue_[used];
        // A break is consumed but ends this frame's batch: with move, break, move queued, used
        // reaches 2 and the last move waits for the next frame.
        if (e.type == InputEventType::FrameBreak) {
            ++used;
            break;
        }
        if (!(e.IsWindowEvent() ? ApplyWindowEvent(e) : Input::Apply(e))) break;
        ++used;
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(used));
    if (!queue_.empty()) engine_.RequestFrames(1);
}

void InputSystem::Wait(double seconds) {
    if (queue_.empty()) {
        if (sdl_) {
            sdl_->Wait(seconds);
            PumpSdl();
            // WakeUp sets this flag even when SDL does the waiting; left set, it would end a later
            // wait without SDL at once.
            std::lock_guard lock(TheWaker().mutex);
            TheWaker().woken = false;
        } else {
            Waker& w = TheWaker();
            std::unique_lock lock(w.mutex);
            // The predicate covers spurious wake-ups and a WakeUp that came before the wait began.
            auto woken = [&] { return w.woken; };
            if (seconds < 0)
                w.cv.wait(lock, woken);
            else
                // Capped: a far-off timer must not overflow the clock's arithmetic.
                w.cv.wait_for(lock, std::chrono::duration<double>(std::min(seconds, 86400.0)),
                              woken);
            w.woken = false;
        }
    }
    if (!queue_.empty()) engine_.RequestFrames(1);
}

void InputSystem::WakeUp() {
    SdlEventSource::WakeUp();
    Waker& w = TheWaker();
    {
        // Setting the flag under the lock keeps it from slipping between the waiter's check and
        // its sleep.
        std::lock_guard lock(w.mutex);
        w.woken = true;
    }
    w.cv.notify_all();
}

}  // namespace engine
