#pragma once

#include <functional>

#include "tween/ease.h"
#include "tween/manager.h"
#include "tween/types.h"

namespace tween {

namespace detail {
bool IsActive(Handle h);
bool IsPlaying(Handle h);
bool IsComplete(Handle h);
float Elapsed(Handle h, bool includeLoops);
float Duration(Handle h, bool includeLoops);
float Delay(Handle h);
int Loops(Handle h);
int CompletedLoops(Handle h);
TargetId Target(Handle h);
void SetDelay(Handle h, float seconds);
void SetEase(Handle h, Ease ease, float overshootOrAmplitude, float period);
void SetLoops(Handle h, int loops, LoopType type);
void SetLoops(Handle h, int loops);
void SetAutoKill(Handle h, bool autoKill);
void SetTarget(Handle h, TargetId target);
void SetUpdate(Handle h, bool unscaled);
void SetCallback(Handle h, std::function<void()> Callbacks::*which, std::function<void()> fn);
void Play(Handle h);
void Pause(Handle h);
void Restart(Handle h);
void Complete(Handle h);
void Kill(Handle h, bool complete);
}  // namespace detail

// Operations shared by every tween handle. Handles are cheap values; once their tween has
// been killed every call does nothing and the queries answer as for an ended tween.
// Settings return the handle so they chain: tween::To(...).SetEase(e).SetDelay(d).
//
// Tweens nested in a sequence are driven by it: their Play/Pause/Restart/Complete/Kill do
// nothing, and their timing settings must be made before they are added.
template <class Self>
class TweenApi {
  public:
    bool IsActive() const { return detail::IsActive(handle_); }
    // Alive, not complete and not paused (a tween still in its delay counts as playing).
    bool IsPlaying() const { return detail::IsPlaying(handle_); }
    bool IsComplete() const { return detail::IsComplete(handle_); }
    // Time played after the delay: of the current loop, or of all loops so far.
    float Elapsed(bool includeLoops = true) const { return detail::Elapsed(handle_, includeLoops); }
    // One loop, or all loops (infinite when looping forever). Excludes the delay.
    float Duration(bool includeLoops = true) const {
        return detail::Duration(handle_, includeLoops);
    }
    float Delay() const { return detail::Delay(handle_); }
    int Loops() const { return detail::Loops(handle_); }
    int CompletedLoops() const { return detail::CompletedLoops(handle_); }
    TargetId Target() const { return detail::Target(handle_); }

    Self& SetDelay(float seconds) {
        detail::SetDelay(handle_, seconds);
        return self();
    }
    // Unset picks the library's default ease.
    Self& SetEase(Ease ease) {
        detail::SetEase(handle_, ease, kEaseDefaultParam, kEaseDefaultParam);
        return self();
    }
    Self& SetEase(Ease ease, float overshootOrAmplitude) {
        detail::SetEase(handle_, ease, overshootOrAmplitude, kEaseDefaultParam);
        return self();
    }
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period) {
        detail::SetEase(handle_, ease, overshootOrAmplitude, period);
        return self();
    }
    // -1 loops forever; 0 and 1 both play once.
    Self& SetLoops(int loops) {
        detail::SetLoops(handle_, loops);
        return self();
    }
    Self& SetLoops(int loops, LoopType type) {
        detail::SetLoops(handle_, loops, type);
        return self();
    }
    Self& SetAutoKill(bool autoKill = true) {
        detail::SetAutoKill(handle_, autoKill);
        return self();
    }
    Self& SetTarget(TargetId target) {
        detail::SetTarget(handle_, target);
        return self();
    }
    // true: advance with unscaled time (keeps running while the game's time scale is 0).
    Self& SetUpdate(bool unscaled) {
        detail::SetUpdate(handle_, unscaled);
        return self();
    }

    // OnStart: once, when the delay has passed. OnUpdate: after every value write.
    // OnStepComplete: at the end of every loop. OnComplete: at the end of the last loop.
    // OnKill: when the tween is killed (also by auto-kill), but not for a dead target.
    Self& OnStart(std::function<void()> fn) { return Set(&detail::Callbacks::onStart, fn); }
    Self& OnUpdate(std::function<void()> fn) { return Set(&detail::Callbacks::onUpdate, fn); }
    Self& OnComplete(std::function<void()> fn) { return Set(&detail::Callbacks::onComplete, fn); }
    Self& OnKill(std::function<void()> fn) { return Set(&detail::Callbacks::onKill, fn); }
    Self& OnStepComplete(std::function<void()> fn) {
        return Set(&detail::Callbacks::onStepComplete, fn);
    }

    Self& Play() {
        detail::Play(handle_);
        return self();
    }
    Self& Pause() {
        detail::Pause(handle_);
        return self();
    }
    // Back to the start value at once, then plays again from the delay.
    void Restart() { detail::Restart(handle_); }
    // End state at once and the completion callbacks (and auto-kill). A tween looping
    // forever ends at the end of its current loop.
    void Complete() { detail::Complete(handle_); }
    void Kill(bool complete = false) { detail::Kill(handle_, complete); }

    detail::Handle GetHandle() const { return handle_; }

  protected:
    TweenApi() = default;
    explicit TweenApi(detail::Handle h) : handle_(h) {}
    Self& self() { return static_cast<Self&>(*this); }
    Self& Set(std::function<void()> detail::Callbacks::*which, std::function<void()>& fn) {
        detail::SetCallback(handle_, which, std::move(fn));
        return self();
    }

    detail::Handle handle_;
};

// A handle to any tween or sequence.
class Tween : public TweenApi<Tween> {
  public:
    Tween() = default;
    explicit Tween(detail::Handle h) : TweenApi(h) {}
    template <class S>
    Tween(const TweenApi<S>& other) : TweenApi(other.GetHandle()) {}

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.GetHandle() == b.GetHandle();
    }
};

}  // namespace tween
