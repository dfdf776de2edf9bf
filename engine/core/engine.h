#pragma once
// The frame loop. `Step()` runs one frame in a fixed order:
//   1. platform events into the input state (Input hooks);
//   2. Start of components that have not started;
//   3. the UI event system (UiEvents hooks);
//   4. Update;
//   5. the main-thread scheduler (timers, delays, per-frame streams, finished requests);
//   6. tweens;
//   7. LateUpdate, then the late per-frame streams;
//   8. rendering (Render hooks, only when something changed), then end-of-frame callbacks,
//      then the destruction of objects destroyed during the frame.
// With nothing changing, `Run` sleeps until an event or the next due timer. A frame in which
// Update, the scheduler, tweens or LateUpdate changed something is followed by another, so
// motion driven from Update (inertia, fades) runs on until it rests.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Scene;

enum class FramePhase { Input, UiEvents, Render };

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running frames (the latest one constructed and still alive).
    static Engine* Current();

    Scene& GetScene() { return *scene_; }
    // Replaces the scene; the old one is destroyed with its hooks.
    void SetScene(std::unique_ptr<Scene> scene);

    // Fixed time step for scripted and test runs (seconds per frame); nullopt: wall clock.
    void SetFixedDeltaTime(std::optional<double> dt) { fixedDt_ = dt; }
    std::optional<double> FixedDeltaTime() const { return fixedDt_; }
    void SetTargetFrameRate(int fps) { targetFps_ = fps > 0 ? fps : 60; }
    int TargetFrameRate() const { return targetFps_; }

    // One frame; the time step comes from the fixed step or the wall clock.
    void Step();
    // One frame of exactly `unscaledDelta` seconds (tests).
    void Step(double unscaledDelta);
    // Frames until `predicate` is true or `maxFrames` ran; true when it became true.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames);

    using Hook = std::function<void()>;
    int AddPhaseHook(FramePhase phase, Hook hook);
    void RemovePhaseHook(int id);
    // Runs once after this frame's rendering (a picture drawn this frame can be read there).
    void CallAtEndOfFrame(std::function<void()> callback);

    // Something visible changed: the next frame renders. Cheap; called by every setter.
    static void MarkDirty();
    static bool IsDirty();
    // Keep running frames for at least `count` more frames (held pointers, animations).
    void RequestFrames(int count);
    // Whether the loop should run a frame now rather than sleep.
    bool NeedsFrame() const;
    // Seconds from the last frame's time until the earliest due timer; nullopt when nothing is
    // scheduled.
    std::optional<double> SecondsUntilNextWork() const;
    bool RenderedLastFrame() const { return renderedLastFrame_; }
    std::int64_t RenderedFrames() const { return renderedFrames_; }

    // Application focus: pause hooks to components. The input system also tells the platform
    // (Application::SetPaused), which sits above the frame loop.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // Runs frames until Quit; `wait(seconds)` sleeps until an event or the time-out (a negative
    // time-out waits for an event only) and returns early on events.
    void Run(const std::function<void(double)>& wait);
    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

  private:
    void RunFrame(double unscaledDelta, double idleSeconds);
    void RunHooks(FramePhase phase);

    struct PhaseHook {
        int id;
        FramePhase phase;
        Hook hook;
    };
    std::unique_ptr<Scene> scene_;
    std::vector<PhaseHook> hooks_;
    std::vector<std::function<void()>> endOfFrame_;
    int nextHookId_ = 1;
    std::optional<double> fixedDt_;
    int targetFps_ = 60;
    int requestedFrames_ = 1;
    bool paused_ = false;
    bool quit_ = false;
    bool renderedLastFrame_ = false;
    bool idleSinceLastStep_ = false;
    std::int64_t renderedFrames_ = 0;
    double lastStepTime_ = -1;
    Engine* previous_ = nullptr;
};

}  // namespace engine
