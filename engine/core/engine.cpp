#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/frame_libraries.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
bool g_dirty = true;
std::uint64_t g_changes = 0;  // MarkDirty calls, to see whether a frame phase changed anything
}  // namespace

Engine::Engine() : scene_(std::make_unique<Scene>("Main")), previous_(g_current) {
    g_current = this;
    Scene::SetActive(scene_.get());
    FrameLibraries::Install();
}

Engine::~Engine() {
    scene_.reset();
    DestroyQueue::Flush();
    if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() {
    return g_current;
}

void Engine::SetScene(std::unique_ptr<Scene> scene) {
    scene_ = std::move(scene);
    Scene::SetActive(scene_.get());
    MarkDirty();
}

void Engine::MarkDirty() {
    g_dirty = true;
    ++g_changes;
}
bool Engine::IsDirty() {
    return g_dirty;
}

void Engine::RequestFrames(int count) {
    requestedFrames_ = std::max(requestedFrames_, count);
}

int Engine::AddPhaseHook(FramePhase phase, Hook hook) {
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemovePhaseHook(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(),
                                [id](const PhaseHook& h) { return h.id == id; }),
                 hooks_.end());
}

void Engine::CallAtEndOfFrame(std::function<void()> callback) {
    endOfFrame_.push_back(std::move(callback));
}

void Engine::RunHooks(FramePhase phase) {
    // Hooks may add or remove hooks; run the ones present at the start.
    std::vector<Hook> run;
    for (const auto& h : hooks_)
        if (h.phase == phase) run.push_back(h.hook);
    for (auto& h : run) h();
}

void Engine::Step() {
    double now = Time::RealtimeSinceStartup();
    if (fixedDt_) {
        lastStepTime_ = now;
        RunFrame(*fixedDt_, 0);
        return;
    }
    double elapsed = lastStepTime_ < 0 ? 1.0 / targetFps_ : now - lastStepTime_;
    lastStepTime_ = now;
    double idle = 0;
    if (idleSinceLastStep_) {
        // Sleeping moved the clocks; the frame itself is one ordinary step.
        double dt = std::min(elapsed, 1.0 / targetFps_);
        idle = elapsed - dt;
        elapsed = dt;
    }
    idleSinceLastStep_ = false;
    RunFrame(elapsed, idle);
}

void Engine::Step(double unscaledDelta) {
    lastStepTime_ = Time::RealtimeSinceStartup();
    idleSinceLastStep_ = false;
    RunFrame(unscaledDelta, 0);
}

bool Engine::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Step();
    }
    return predicate();
}

void Engine::RunFrame(double unscaledDelta, double idleSeconds) {
    // A hook that throws ends the frame: leave the destroy queue usable for the next one.
    struct FrameScope {
        FrameScope() { DestroyQueue::SetInFrame(true); }
        ~FrameScope() { DestroyQueue::SetInFrame(false); }
    } frameScope;
    Time::Advance(unscaledDelta, idleSeconds);
    FrameLibraries::BeginFrame();
    if (requestedFrames_ > 0) --requestedFrames_;

    RunHooks(FramePhase::Input);
    scene_->RunStarts();
    RunHooks(FramePhase::UiEvents);
    const std::uint64_t changesBefore = g_changes;
    scene_->RunUpdate();
    FrameLibraries::RunScheduler();
    FrameLibraries::RunTweens();
    scene_->RunLateUpdate();
    FrameLibraries::RunLateScheduler();
    // What the frame's own code moved (inertia, springs, fades) will most likely move again:
    // look once more. A frame that changes nothing lets the loop sleep.
    if (g_changes != changesBefore) RequestFrames(1);

    renderedLastFrame_ = false;
    if (g_dirty) {
        g_dirty = false;
        RunHooks(FramePhase::Render);
        renderedLastFrame_ = true;
        ++renderedFrames_;
    }
    std::vector<std::function<void()>> endOfFrame;
    endOfFrame.swap(endOfFrame_);
    for (auto& f : endOfFrame) f();
    DestroyQueue::Flush();
}

bool Engine::NeedsFrame() const {
    if (g_dirty || requestedFrames_ > 0 || !endOfFrame_.empty()) return true;
    if (scene_->HasPendingStarts() || DestroyQueue::Pending()) return true;
    if (FrameLibraries::WantsFrame()) return true;
    auto due = SecondsUntilNextWork();
    return due && *due <= 0;
}

std::optional<double> Engine::SecondsUntilNextWork() const {
    return FrameLibraries::SecondsUntilNextDue();
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    scene_->SendApplicationPause(paused);
    MarkDirty();
}

void Engine::Run(const std::function<void(double)>& wait) {
    // The scheduler counts from the last frame's clock, which stands still while the loop
    // sleeps; the wake-up for its next timer is kept on the wall clock instead.
    std::optional<double> wakeAt;
    while (!quit_) {
        if (fixedDt_) {
            Step();
            continue;
        }
        const bool timerDue = wakeAt && Time::RealtimeSinceStartup() >= *wakeAt;
        if (timerDue || NeedsFrame()) {
            wakeAt.reset();
            double start = Time::RealtimeSinceStartup();
            Step();
            // Pace frames to the target rate; events cut the wait short.
            double left = 1.0 / targetFps_ - (Time::RealtimeSinceStartup() - start);
            if (left > 0.0005 && !quit_) wait(left);
            continue;
        }
        idleSinceLastStep_ = true;
        if (!wakeAt)
            if (auto due = SecondsUntilNextWork())
                wakeAt = std::max(lastStepTime_, 0.0) + std::max(0.0, *due);
        wait(wakeAt ? std::max(0.0, *wakeAt - Time::RealtimeSinceStartup()) : -1.0);
    }
}

}  // namespace engine
