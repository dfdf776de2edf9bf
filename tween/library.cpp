/*
 * Forwards library-wide calls to the one Manager, whose settings supply the defaults copied into
 * new tweens. Calls that can run callbacks or setters hold a Busy, so tweens killed on the way
 * keep their records until the outermost call returns. Plain queries and settings changes need
 * none.
 */
#include "tween/library.h"

#include <utility>

#include "tween/manager.h"

namespace tween {
namespace {

detail::Manager& M() {
    return detail::Manager::Get();
}

}  // namespace

void Init(const Settings& settings) {
    M().settings = settings;
    // Goes through the setter so that an Unset default is replaced here too.
    SetDefaultEase(settings.defaultEase);
}

Ease DefaultEase() {
    return M().settings.defaultEase;
}

void SetDefaultEase(Ease ease) {
    // Evaluate resolves Unset to this default, so Unset itself must not be stored.
    M().settings.defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease;
}

bool DefaultAutoKill() {
    return M().settings.defaultAutoKill;
}
void SetDefaultAutoKill(bool autoKill) {
    M().settings.defaultAutoKill = autoKill;
}
AutoPlay DefaultAutoPlay() {
    return M().settings.defaultAutoPlay;
}
void SetDefaultAutoPlay(AutoPlay mode) {
    M().settings.defaultAutoPlay = mode;
}
LoopType DefaultLoopType() {
    return M().settings.defaultLoopType;
}
void SetDefaultLoopType(LoopType type) {
    M().settings.defaultLoopType = type;
}

void SetTargetAliveCheck(std::function<bool(TargetId)> isAlive) {
    M().aliveCheck_ = std::move(isAlive);
}

void Update(float deltaTime, float unscaledDeltaTime) {
    detail::Manager::Busy busy;
    M().Update(deltaTime, unscaledDeltaTime);
}

int ActiveCount() {
    return M().ActiveCount();
}
bool IsAnyPlaying() {
    return M().IsAnyPlaying();
}

bool IsTweening(TargetId target, bool onlyPlaying) {
    return M().IsTweening(target, onlyPlaying);
}

int Complete(TargetId target) {
    detail::Manager::Busy busy;
    return M().CompleteTarget(target);
}

int Kill(TargetId target, bool complete) {
    detail::Manager::Busy busy;
    return M().KillTarget(target, complete);
}

int CompleteAll() {
    detail::Manager::Busy busy;
    return M().CompleteAll();
}

int KillAll(bool complete) {
    detail::Manager::Busy busy;
    return M().KillAll(complete);
}

void Reset() {
    // No Busy here: Manager::Reset throws unless the depth is zero.
    M().Reset();
}

}  // namespace tween
