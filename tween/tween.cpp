/*
 * Implements the functions behind the tween handles' methods. Each resolves its handle through the
 * Manager first, so with a dead handle setters do nothing and queries return false or zero. Simple
 * settings are written straight into the record, while playback control goes on to the Manager by
 * index.
 */
#include "tween/tween.h"

#include <algorithm>
#include <limits>

namespace tween::detail {
namespace {

Manager& M() {
    return Manager::Get();
}

}  // namespace

bool IsActive(Handle h) {
    return M().Find(h) != nullptr;
}

bool IsPlaying(Handle h) {
    // The Manager call receives only the index, so the whole handle has to pass Find first.
    return M().Find(h) && M().IsPlaying(h.index);
}

bool IsComplete(Handle h) {
    const Core* c = M().Find(h);
    return c && c->complete;
}

float Elapsed(Handle h, bool includeLoops) {
    return M().Find(h) ? M().Elapsed(h.index, includeLoops) : 0.0f;
}

float Duration(Handle h, bool includeLoops) {
    return M().Find(h) ? M().FullDuration(h.index, includeLoops) : 0.0f;
}

float Delay(Handle h) {
    const Core* c = M().Find(h);
    return c ? c->delay : 0.0f;
}

int Loops(Handle h) {
    const Core* c = M().Find(h);
    return c ? c->loops : 0;
}

int CompletedLoops(Handle h) {
    const Core* c = M().Find(h);
    if (!c) return 0;
    // A complete tween whose loop is 2 reports 3, as its last loop counts too.
    return c->complete ? c->loop + 1 : c->loop;
}

TargetId Target(Handle h) {
    const Core* c = M().Find(h);
    return c ? c->target : 0;
}

void SetDelay(Handle h, float seconds) {
    if (Core* c = M().Find(h)) c->delay = std::max(0.0f, seconds);
}

void SetEase(Handle h, Ease ease, float overshootOrAmplitude, float period) {
    Core* c = M().Find(h);
    if (!c) return;
    // Unset is resolved here, so changing the default ease later does not affect this tween.
    c->ease = ease == Ease::Unset ? M().settings.defaultEase : ease;
    c->easeParam1 = overshootOrAmplitude;
    c->easeParam2 = period;
}

void SetLoops(Handle h, int loops, LoopType type) {
    Core* c = M().Find(h);
    if (!c) return;
    // Any negative count is stored as -1 and 0 becomes 1, so -3 gives -1 and 4 stays 4.
    c->loops = loops < 0 ? -1 : std::max(1, loops);
    c->loopType = type;
}

void SetLoops(Handle h, int loops) {
    if (Core* c = M().Find(h)) SetLoops(h, loops, c->loopType);
}

void SetAutoKill(Handle h, bool autoKill) {
    if (Core* c = M().Find(h)) c->autoKill = autoKill;
}

void SetTarget(Handle h, TargetId target) {
    if (Core* c = M().Find(h)) c->target = target;
}

void SetUpdate(Handle h, bool unscaled) {
    if (Core* c = M().Find(h)) c->unscaled = unscaled;
}

void SetCallback(Handle h, std::function<void()> Callbacks::*which, std::function<void()> fn) {
    Core* c = M().Find(h);
    if (!c) return;
    // Allocated on the first callback set, so the pointer can be null on tweens without callbacks.
    if (!c->callbacks) c->callbacks = std::make_unique<Callbacks>();
    // Replaces an earlier function in the same member; callbacks do not accumulate.
    c->callbacks.get()->*which = std::move(fn);
}

void Play(Handle h) {
    if (M().Find(h)) M().Play(h.index);
}

void Pause(Handle h) {
    if (M().Find(h)) M().Pause(h.index);
}

void Restart(Handle h) {
    // Declared before the lookup, so it lives until the Manager call has returned.
    Manager::Busy busy;
    if (M().Find(h)) M().Restart(h.index);
}

void Complete(Handle h) {
    Manager::Busy busy;
    if (M().Find(h)) M().Complete(h.index);
}

void Kill(Handle h, bool complete) {
    Manager::Busy busy;
    if (M().Find(h)) M().Kill(h.index, complete);
}

}  // namespace tween::detail
