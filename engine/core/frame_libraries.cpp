/*
 * Passes each frame's clock values to the reactive scheduler and the tween library, and asks them
 * whether more frames are needed. It holds no state of its own. Engine::RunFrame advances Time
 * first, then calls BeginFrame, the scheduler, the tweens and the late scheduler, so they all work
 * from the same frame's times.
 */
#include "engine/core/frame_libraries.h"

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "rx/main_thread_scheduler.h"
#include "tween/library.h"

namespace engine {

void FrameLibraries::Install() {
    // A tween's target is an object's instance id; it ends when the object is gone.
    tween::SetTargetAliveCheck([](tween::TargetId id) {
        return Object::FindById(static_cast<std::uint64_t>(id)) != nullptr;
    });
}

void FrameLibraries::BeginFrame() {
    rx::FrameTime t;
    t.time = Time::GameTime();
    t.unscaledTime = Time::UnscaledTime();
    t.deltaTime = Time::DeltaTime();
    t.unscaledDeltaTime = Time::UnscaledDeltaTime();
    t.frameCount = Time::FrameCount();
    t.timeScale = Time::TimeScale();
    rx::MainThreadScheduler::Instance().BeginFrame(t);
}

void FrameLibraries::RunScheduler() {
    rx::MainThreadScheduler::Instance().RunUpdate();
}
void FrameLibraries::RunTweens() {
    tween::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
}
void FrameLibraries::RunLateScheduler() {
    rx::MainThreadScheduler::Instance().RunLateUpdate();
}
// A playing tween counts here because SecondsUntilNextDue asks only the scheduler; without it the
// loop could sleep in the middle of a motion.
bool FrameLibraries::WantsFrame() {
    return rx::MainThreadScheduler::Instance().WantsFrame() || tween::IsAnyPlaying();
}
std::optional<double> FrameLibraries::SecondsUntilNextDue() {
    return rx::MainThreadScheduler::Instance().SecondsUntilNextDue();
}

}  // namespace engine
