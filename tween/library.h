#pragma once

// Library-wide settings and operations. Everything runs on the main thread; the engine calls
// Update once per frame.

#include <functional>

#include "tween/ease.h"
#include "tween/types.h"

namespace tween {

// Resets the defaults for new tweens to `settings` (running tweens are untouched).
void Init(const Settings& settings = {});

Ease DefaultEase();
void SetDefaultEase(Ease ease);  // Unset means OutQuad
bool DefaultAutoKill();
void SetDefaultAutoKill(bool autoKill);
AutoPlay DefaultAutoPlay();
void SetDefaultAutoPlay(AutoPlay mode);
LoopType DefaultLoopType();
void SetDefaultLoopType(LoopType type);

// Installed by the engine: reports whether a target still exists. A tween whose target is
// reported dead is killed before it would touch the target, without any callback.
void SetTargetAliveCheck(std::function<bool(TargetId)> isAlive);

// Advances every playing tween, in creation order. Tweens created meanwhile first move on the
// next call; tweens killed meanwhile are skipped and freed afterwards.
void Update(float deltaTime, float unscaledDeltaTime);

// Tweens alive at top level (sequences count once, their children not at all).
int ActiveCount();
// True while some tween is playing (in its delay or running, not paused, not complete).
bool IsAnyPlaying();

// By target; target 0 matches nothing. IsTweening: an alive, unfinished tween exists
// (paused ones too unless onlyPlaying). Complete: end states applied and completion
// callbacks run. Both return the number of tweens affected.
bool IsTweening(TargetId target, bool onlyPlaying = false);
int Complete(TargetId target);
int Kill(TargetId target, bool complete = false);
int CompleteAll();
int KillAll(bool complete = false);

// Drops every tween without callbacks and restores the default settings; the alive check set
// by the host stays.
// For tests; must not be called from a tween callback.
void Reset();

}  // namespace tween
