/*
 * Runs tweens and sequences from creation to release, as Core records addressed by index. Update
 * counts down delays, starts tweens and advances them; a sequence moves its children through
 * PassSequence and GotoChild, which lead back into Advance or SetPosition. User code can run in
 * the middle of these steps, so methods note the record's epoch and stop once it changes or the
 * record dies. Killing only marks a record and queues it; Collect frees it when the last Busy
 * ends, so callers that may run callbacks must hold one.
 */
#include "tween/manager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace tween::detail {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Runs a stored callback. It is moved out while it runs so that it may replace itself, or
// kill its own tween, without destroying the function that is executing.
void Invoke(std::function<void()>& slot) {
    std::function<void()> fn = std::move(slot);
    slot = nullptr;
    fn();
    if (!slot) slot = std::move(fn);
}

}  // namespace

Manager& Manager::Get() {
    static Manager manager;
    return manager;
}

// Takes ownership. The reference stays valid as more stores are added, because growing the vector
// moves only the pointers.
ValueStore& Manager::AddStore(std::unique_ptr<ValueStore> store) {
    stores_.push_back(std::move(store));
    return *stores_.back();
}

std::uint32_t Manager::Create(Kind kind, ValueStore* store, std::uint32_t slot, float duration) {
    std::uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = cores_.Grow();
    }
    Core& c = cores_[i];
    c = Core{};
    // A new number for each use of an index lets Find and childOf reject references to its earlier
    // tweens.
    c.generation = ++nextGeneration_;
    c.kind = kind;
    c.alive = true;
    const AutoPlay autoPlay = settings.defaultAutoPlay;
    c.playing = autoPlay == AutoPlay::All ||
                (kind == Kind::Tweener ? autoPlay == AutoPlay::AutoPlayTweeners
                                       : autoPlay == AutoPlay::AutoPlaySequences);
    c.autoKill = settings.defaultAutoKill;
    // A sequence runs its children on their own curves; its own ease is opt-in.
    c.ease = kind == Kind::Tweener ? settings.defaultEase : Ease::Linear;
    c.loopType = settings.defaultLoopType;
    c.duration = std::max(0.0f, duration);
    c.store = store;
    c.slot = slot;
    if (kind == Kind::Sequence) c.sequence = std::make_unique<SequenceData>();
    order_.push_back(i);
    return i;
}

Core* Manager::Find(Handle h) {
    if (h.index >= cores_.Size()) return nullptr;
    Core& c = cores_[h.index];
    if (!c.alive || c.generation != h.generation) return nullptr;
    return &c;
}

// The state is read after the callback, which may have killed or restarted the tween. Callers with
// work left must stop on false.
bool Manager::Fire(std::uint32_t i, std::uint32_t epoch, std::function<void()> Callbacks::*which) {
    Core& c = cores_[i];
    if (c.callbacks && c.callbacks.get()->*which) Invoke(c.callbacks.get()->*which);
    return c.alive && c.epoch == epoch;
}

int Manager::EffectiveLoops(const Core& c) const {
    return c.loops < 0 ? -1 : c.loops;
}

// The delay is not included: 3 loops of 2 seconds give 6, an endless tween gives infinity.
float Manager::FullDuration(std::uint32_t i, bool includeLoops) {
    const Core& c = cores_[i];
    if (!includeLoops) return c.duration;
    if (EffectiveLoops(c) < 0) return kInfinity;
    return c.duration * static_cast<float>(c.loops);
}

float Manager::Elapsed(std::uint32_t i, bool includeLoops) {
    const Core& c = cores_[i];
    if (!includeLoops) return c.loopTime;
    return c.duration * static_cast<float>(c.loop) + c.loopTime;
}

// Nested tweens move only with their outermost sequence, so its state decides and the child's own
// playing flag is ignored.
bool Manager::IsPlaying(std::uint32_t i) {
    const Core& c = cores_[i];
    if (c.complete) return false;
    std::uint32_t root = i;
    while (cores_[root].parent != kNone) root = cores_[root].parent;
    const Core& r = cores_[root];
    return r.alive && r.playing && !r.complete;
}

// On false the tween has already been killed, without onKill, and the caller must not write.
bool Manager::CheckTargetBeforeWrite(std::uint32_t i) {
    if (TargetAlive(cores_[i])) return true;
    KillSilently(i);
    return false;
}

void Manager::Start(std::uint32_t i, bool callbacks) {
    Core& c = cores_[i];
    const std::uint32_t epoch = c.epoch;
    c.started = true;
    // Marks the delay as spent. For children, PassSequence already adds the delay to their place
    // on the timeline.
    c.delayElapsed = c.delay;
    if (!TargetAlive(c)) {
        KillSilently(i);
        return;
    }
    if (c.kind == Kind::Tweener) {
        c.store->Capture(c.slot);
        // Capture may run a getter, and that user code can kill or restart this tween.
        if (!c.alive || c.epoch != epoch) return;
    } else {
        c.sequence->fresh = true;
        c.sequence->position = 0.0f;
    }
    if (callbacks) Fire(i, epoch, &Callbacks::onStart);
}

void Manager::ApplyTweener(Core& c, float t) {
    // Flipping before easing makes odd loops retrace the same curve: t 0.25 in loop 1 gives the
    // value of t 0.75 in loop 0.
    if (c.loopType == LoopType::Yoyo && (c.loop & 1)) t = 1.0f - t;
    const float eased = Evaluate(c.ease, t, c.easeParam1, c.easeParam2);
    c.store->Apply(c.slot, eased, c.loopType == LoopType::Incremental ? c.loop : 0);
}

void Manager::Advance(std::uint32_t i, float dt) {
    if (!TargetAlive(cores_[i])) {
        KillSilently(i);
        return;
    }
    if (cores_[i].kind == Kind::Tweener) {
        AdvanceTweener(i, dt);
    } else {
        AdvanceSequence(i, dt);
    }
}

void Manager::AdvanceTweener(std::uint32_t i, float dt) {
    Core& c = cores_[i];
    const std::uint32_t epoch = c.epoch;
    bool done = false;
    float t = 1.0f;
    if (c.duration <= 0.0f) {
        // Zero-length tweens end on their first update, whatever their loops.
        c.loop = c.loops < 0 ? 0 : c.loops - 1;
        c.loopTime = 0.0f;
        done = true;
    } else {
        c.loopTime += dt;
        while (c.loopTime >= c.duration) {
            if (c.loops >= 0 && c.loop >= c.loops - 1) {
                // Holds the last loop at its end, so t is 1 and not the 0 of a further loop.
                c.loopTime = c.duration;
                done = true;
                break;
            }
            c.loopTime -= c.duration;
            ++c.loop;
            if (!Fire(i, epoch, &Callbacks::onStepComplete)) return;
        }
        t = c.loopTime / c.duration;
    }
    // Set before the setter and onUpdate run, so that they see a finished tween and a Restart from
    // inside them can clear it.
    if (done) c.complete = true;
    ApplyTweener(c, t);
    if (!c.alive || c.epoch != epoch) return;
    // Most tweens have no callbacks; skip the call on the per-frame path.
    if (c.callbacks && !Fire(i, epoch, &Callbacks::onUpdate)) return;
    if (done) Finish(i, epoch);
}

// Maps time within a loop to the sequence's own timeline. With duration 4, yoyo and loop 1,
// loopTime 1 gives u 0.25, flipped to 0.75, so position 3. Only the input is clamped: an
// overshooting ease can return a position past the duration, and PassSequence limits each child to
// its own range.
float Manager::SequencePosition(const Core& c, int loop, float loopTime) {
    if (c.duration <= 0.0f) return 0.0f;
    float u = std::clamp(loopTime / c.duration, 0.0f, 1.0f);
    if (c.loopType == LoopType::Yoyo && (loop & 1)) u = 1.0f - u;
    if (c.ease != Ease::Linear) u = Evaluate(c.ease, u, c.easeParam1, c.easeParam2);
    return u * c.duration;
}

// Unlike a tweener, a sequence plays each finished loop through to its end before counting it, so
// a long dt still reaches the items near the end of a loop.
void Manager::AdvanceSequence(std::uint32_t i, float dt) {
    Core& c = cores_[i];
    const std::uint32_t epoch = c.epoch;
    auto stillOn = [&] { return c.alive && c.epoch == epoch; };
    bool done = false;
    const float length = c.duration;
    if (length <= 0.0f) {
        c.loop = c.loops < 0 ? 0 : c.loops - 1;
        c.loopTime = 0.0f;
        done = true;
    } else {
        c.loopTime += dt;
        while (c.loopTime >= length) {
            if (c.loops >= 0 && c.loop >= c.loops - 1) {
                c.loopTime = length;
                done = true;
                break;
            }
            PassSequence(i, SequencePosition(c, c.loop, length), true);
            if (!stillOn()) return;
            if (!Fire(i, epoch, &Callbacks::onStepComplete)) return;
            c.loopTime -= length;
            ++c.loop;
            // A yoyo needs no rewind: its next loop starts where this one ended and runs the other
            // way.
            if (c.loopType != LoopType::Yoyo) {
                // Rewind: children go back to their start values, callbacks may fire again.
                PassSequence(i, 0.0f, false);
                if (!stillOn()) return;
                // The rewind cleared fresh; without setting it again, callbacks placed at 0 would
                // not fire in the new loop.
                c.sequence->fresh = true;
            }
        }
    }
    if (done) c.complete = true;
    PassSequence(i, SequencePosition(c, c.loop, c.loopTime), true);
    if (!stillOn()) return;
    if (!Fire(i, epoch, &Callbacks::onUpdate)) return;
    if (done) Finish(i, epoch);
}

// Moves the timeline from its last position to `to`. Going forward, a callback fires if it lies
// after `from` and no later than `to`, so passes 1 to 2 and 2 to 3 fire an item at 2 once. While
// fresh, an item exactly at `from` counts too. Going back, `to` is included and `from` is not.
void Manager::PassSequence(std::uint32_t i, float to, bool callbacks) {
    Core& c = cores_[i];
    const std::uint32_t epoch = c.epoch;
    SequenceData& s = *c.sequence;
    const float from = s.position;
    const bool fresh = s.fresh;
    // Stored before any item runs, so that a callback which restarts or completes the sequence
    // begins its own pass from here, not from the old position.
    s.position = to;
    s.fresh = false;
    // Items are fixed once the sequence has started, so indexing stays valid across callbacks.
    std::vector<SequenceItem>& items = s.items;
    // A child can die before its sequence, for instance with its target, and its index may then be
    // reused.
    auto childOf = [&](const SequenceItem& item) -> Core* {
        Core& ch = cores_[item.child];
        return ch.alive && ch.generation == item.childGeneration ? &ch : nullptr;
    };
    if (to >= from) {
        for (std::size_t k = 0; k < items.size(); ++k) {
            SequenceItem& item = items[k];
            if (item.child == kNone) {
                const bool reached = fresh ? item.at >= from : item.at > from;
                if (callbacks && item.callback && reached && item.at <= to) {
                    Invoke(item.callback);
                    if (!c.alive || c.epoch != epoch) return;
                }
                continue;
            }
            Core* ch = childOf(item);
            if (!ch) continue;
            // Time on the child's own timeline: a child at 1 with delay 0.5 stands at 0.5 when the
            // sequence reaches 2.
            const float local = to - (item.at + ch->delay);
            if (local < 0.0f) continue;
            const float full = FullDuration(item.child, true);
            // Without this a finished child would be advanced again and repeat its completion
            // callbacks on each later pass.
            if (ch->complete && local >= full) continue;
            GotoChild(item.child, std::min(local, full), callbacks);
            if (!c.alive || c.epoch != epoch) return;
        }
    } else {
        // Backwards (yoyo legs, rewinds): latest items first so that the earliest start value
        // of a shared property wins. Nested tweens run no callbacks on the way back.
        for (std::size_t k = items.size(); k-- > 0;) {
            SequenceItem& item = items[k];
            if (item.child == kNone) {
                if (callbacks && item.callback && to <= item.at && item.at < from) {
                    Invoke(item.callback);
                    if (!c.alive || c.epoch != epoch) return;
                }
                continue;
            }
            Core* ch = childOf(item);
            if (!ch || !ch->started) continue;
            const float full = FullDuration(item.child, true);
            // A position before the child clamps to 0, which puts its start value back.
            GotoChild(item.child, std::clamp(to - (item.at + ch->delay), 0.0f, full), false);
            if (!c.alive || c.epoch != epoch) return;
        }
    }
}

// Advance runs callbacks but only goes forward; SetPosition is silent and goes either way. A step
// back is therefore silent even with callbacks on.
void Manager::GotoChild(std::uint32_t child, float position, bool callbacks) {
    Core& ch = cores_[child];
    if (!ch.started) {
        Start(child, callbacks);
        if (!ch.alive) return;
    }
    const float current = Elapsed(child, true);
    if (callbacks && position >= current) {
        // Reaching the end must complete the child even when float subtraction falls short.
        const float full = FullDuration(child, true);
        Advance(child, position >= full ? kInfinity : position - current);
    } else {
        SetPosition(child, position);
    }
}

// With duration 2 and 3 loops, position 5 gives loop 2, loopTime 1 and t 0.5. Position 6 would be
// loop 3, but lastLoop holds it at loop 2 with loopTime 2, so t is 1 and the tween is complete.
void Manager::SetPosition(std::uint32_t i, float position) {
    Core& c = cores_[i];
    if (!c.started) {
        Start(i, false);
        if (!c.alive) return;
    }
    if (!TargetAlive(c)) {
        KillSilently(i);
        return;
    }
    const int lastLoop = c.loops < 0 ? INT_MAX : c.loops - 1;
    float t;
    if (c.duration <= 0.0f) {
        c.loop = position > 0.0f ? std::max(0, c.loops - 1) : 0;
        c.loopTime = 0.0f;
        c.complete = position > 0.0f;
        t = position > 0.0f ? 1.0f : 0.0f;
    } else {
        const float loops = std::floor(std::max(0.0f, position) / c.duration);
        // The 1e9 cap keeps the cast within the range of int when the duration is tiny.
        c.loop = std::min(lastLoop, static_cast<int>(std::min(loops, 1e9f)));
        c.loopTime =
            std::clamp(position - static_cast<float>(c.loop) * c.duration, 0.0f, c.duration);
        c.complete = c.loops >= 0 && position >= FullDuration(i, true);
        t = c.loopTime / c.duration;
    }
    if (c.kind == Kind::Tweener) {
        ApplyTweener(c, t);
    } else {
        PassSequence(i, SequencePosition(c, c.loop, c.loopTime), false);
    }
}

// Either callback may restart or kill the tween, which ends the work here. Children are not
// auto-killed, since a looping sequence has to move them again.
void Manager::Finish(std::uint32_t i, std::uint32_t epoch) {
    if (!Fire(i, epoch, &Callbacks::onStepComplete)) return;
    if (!Fire(i, epoch, &Callbacks::onComplete)) return;
    const Core& c = cores_[i];
    if (c.autoKill && c.parent == kNone && c.complete) Kill(i, false);
}

void Manager::Play(std::uint32_t i) {
    Core& c = cores_[i];
    if (c.parent == kNone) c.playing = true;
}

void Manager::Pause(std::uint32_t i) {
    Core& c = cores_[i];
    if (c.parent == kNone) c.playing = false;
}

// The new epoch makes an update further up the stack stop instead of writing its old time. started
// stays true, so the delay runs again but onStart and the capture do not repeat.
void Manager::Restart(std::uint32_t i) {
    Core& c = cores_[i];
    if (c.parent != kNone) return;
    ++c.epoch;
    c.complete = false;
    c.playing = true;
    c.delayElapsed = 0.0f;
    c.loop = 0;
    c.loopTime = 0.0f;
    if (!c.started) return;
    // Back to the start values at once; the start value captured earlier is kept.
    if (!TargetAlive(c)) {
        KillSilently(i);
        return;
    }
    if (c.kind == Kind::Tweener) {
        ApplyTweener(c, 0.0f);
    } else {
        PassSequence(i, 0.0f, false);
        if (c.alive) c.sequence->fresh = true;
    }
}

// Returns true once it has begun moving the tween to its end, even if user code then kills it.
// False means already complete, nested, target dead, or stopped during its start.
bool Manager::Complete(std::uint32_t i) {
    Core& c = cores_[i];
    if (c.complete || c.parent != kNone) return false;
    const std::uint32_t epoch = ++c.epoch;
    auto stillOn = [&] { return c.alive && c.epoch == epoch; };
    if (!c.started) {
        Start(i, true);
        if (!stillOn()) return false;
    }
    c.delayElapsed = c.delay;
    if (!TargetAlive(c)) {
        KillSilently(i);
        return false;
    }
    // A tween looping forever ends with its current loop.
    const int finalLoop = c.loops < 0 ? c.loop : c.loops - 1;
    if (c.kind == Kind::Tweener) {
        // The end of the final loop is not always the end value: with 2 yoyo loops it is loop 1,
        // which finishes at the start value.
        c.loop = finalLoop;
        c.loopTime = c.duration;
        c.complete = true;
        ApplyTweener(c, 1.0f);
    } else {
        // Loops in between are jumped over without callbacks; only the final loop is passed with
        // them.
        if (c.loop != finalLoop) {
            c.loop = finalLoop;
            if (c.loopType != LoopType::Yoyo) {
                PassSequence(i, 0.0f, false);
                if (!stillOn()) return true;
                c.sequence->fresh = true;
            } else {
                // Brings the children silently to where the final loop begins: the far end for an
                // odd loop, 0 for an even one.
                PassSequence(i, SequencePosition(c, c.loop, 0.0f), false);
                if (!stillOn()) return true;
            }
        }
        c.loopTime = c.duration;
        c.complete = true;
        PassSequence(i, SequencePosition(c, c.loop, c.duration), true);
    }
    if (stillOn()) Finish(i, epoch);
    return true;
}

void Manager::KillTree(std::uint32_t i) {
    Core& c = cores_[i];
    if (!c.sequence) return;
    for (const SequenceItem& item : c.sequence->items) {
        if (item.child == kNone) continue;
        const Core& ch = cores_[item.child];
        if (ch.alive && ch.generation == item.childGeneration) KillSilently(item.child);
    }
}

// Runs no onKill. The alive test keeps an index from entering graveyard_ twice, which would put it
// on free_ twice and let two tweens share one record.
void Manager::KillSilently(std::uint32_t i) {
    Core& c = cores_[i];
    if (!c.alive) return;
    c.alive = false;
    ++c.epoch;
    graveyard_.push_back(i);
    KillTree(i);
}

void Manager::Kill(std::uint32_t i, bool complete) {
    Core& c = cores_[i];
    if (c.parent != kNone || !c.alive) return;
    if (complete && !c.complete) {
        Complete(i);
        // Auto-kill inside Complete may already have run onKill; going on would run it a second
        // time.
        if (!c.alive) return;
    }
    const std::uint32_t epoch = c.epoch;
    KillSilently(i);
    // onKill runs with the tween already dead, so Find no longer returns it and a nested Kill does
    // nothing.
    Fire(i, epoch, &Callbacks::onKill);
}

bool Manager::Adopt(std::uint32_t sequence, std::uint32_t child, float at) {
    Core& s = cores_[sequence];
    Core& ch = cores_[child];
    if (sequence == child || s.started || ch.started || ch.parent != kNone) return false;
    for (std::uint32_t p = s.parent; p != kNone; p = cores_[p].parent) {
        if (p == child) return false;  // would nest a sequence inside itself
    }
    ch.parent = sequence;
    if (ch.loops < 0) ch.loops = 1;  // a sequence needs a finite length for each child
    s.sequence->items.push_back({at, child, ch.generation, {}});
    // A child at 2 with delay 0.5 and two loops of 1 second ends at 4.5, so the sequence must last
    // at least that long.
    s.duration = std::max(s.duration, at + ch.delay + FullDuration(child, true));
    return true;
}

void Manager::AddCallback(std::uint32_t sequence, float at, std::function<void()> fn) {
    Core& s = cores_[sequence];
    if (s.started) return;
    at = std::max(0.0f, at);
    s.sequence->items.push_back({at, kNone, 0, std::move(fn)});
    // Lengthens the sequence if needed, so that playing to the end reaches the callback.
    s.duration = std::max(s.duration, at);
}

// Items, lastAppendAt and duration move by the same amount, which keeps the distances between
// them.
void Manager::Shift(std::uint32_t sequence, float by) {
    Core& s = cores_[sequence];
    if (s.started || by <= 0.0f) return;
    for (SequenceItem& item : s.sequence->items) item.at += by;
    s.sequence->lastAppendAt += by;
    s.duration += by;
}

void Manager::Update(float deltaTime, float unscaledDeltaTime) {
    deltaTime = std::max(0.0f, deltaTime);
    unscaledDeltaTime = std::max(0.0f, unscaledDeltaTime);
    // Tweens created by callbacks are appended past `n` and first move next update.
    const std::size_t n = order_.size();
    // Indexed because callbacks may grow order_ and move its storage. It does not shrink
    // meanwhile, as Collect waits for the caller's Busy.
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = order_[k];
        Core& c = cores_[i];
        if (!c.alive || c.parent != kNone || !c.playing || c.complete) continue;
        float dt = c.unscaled ? unscaledDeltaTime : deltaTime;
        if (c.delayElapsed < c.delay) {
            c.delayElapsed += dt;
            if (c.delayElapsed < c.delay) continue;
            // Time beyond the delay goes to the tween: delay 0.5, 0.4 elapsed and a step of 0.2
            // leave 0.1 to advance.
            dt = c.delayElapsed - c.delay;
            c.delayElapsed = c.delay;
        }
        if (!c.started) {
            const std::uint32_t epoch = c.epoch;
            Start(i, true);
            if (!c.alive || c.epoch != epoch || !c.playing) continue;
        }
        Advance(i, dt);
    }
}

// Dead records and adopted children can linger in order_ until Collect compacts it, so both are
// filtered out.
int Manager::ActiveCount() {
    int count = 0;
    for (std::uint32_t i : order_) {
        const Core& c = cores_[i];
        if (c.alive && c.parent == kNone) ++count;
    }
    return count;
}

bool Manager::IsAnyPlaying() {
    for (std::uint32_t i : order_) {
        const Core& c = cores_[i];
        if (c.alive && c.parent == kNone && c.playing && !c.complete) return true;
    }
    return false;
}

bool Manager::IsTweening(TargetId target, bool onlyPlaying) {
    if (target == 0) return false;
    for (std::uint32_t i : order_) {
        const Core& c = cores_[i];
        if (c.alive && c.parent == kNone && c.target == target && !c.complete &&
            (!onlyPlaying || c.playing)) {
            return true;
        }
    }
    return false;
}

// Tweens added by callbacks lie past n and are left alone. Tweens that were already complete are
// not counted.
int Manager::CompleteTarget(TargetId target) {
    if (target == 0) return 0;
    int count = 0;
    const std::size_t n = order_.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = order_[k];
        const Core& c = cores_[i];
        if (c.alive && c.parent == kNone && c.target == target && Complete(i)) ++count;
    }
    return count;
}

int Manager::KillTarget(TargetId target, bool complete) {
    if (target == 0) return 0;
    int count = 0;
    const std::size_t n = order_.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = order_[k];
        const Core& c = cores_[i];
        // Tested afresh at each turn, because a callback run for an earlier match may have killed
        // this one; it is then not counted.
        if (c.alive && c.parent == kNone && c.target == target) {
            Kill(i, complete);
            ++count;
        }
    }
    return count;
}

int Manager::CompleteAll() {
    int count = 0;
    const std::size_t n = order_.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = order_[k];
        const Core& c = cores_[i];
        if (c.alive && c.parent == kNone && Complete(i)) ++count;
    }
    return count;
}

int Manager::KillAll(bool complete) {
    int count = 0;
    const std::size_t n = order_.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = order_[k];
        const Core& c = cores_[i];
        if (c.alive && c.parent == kNone) {
            Kill(i, complete);
            ++count;
        }
    }
    return count;
}

void Manager::Collect() {
    ++depth_;  // destructors of released callbacks may call back into the library
    while (!graveyard_.empty()) {
        // Swapping lets destructors add to graveyard_ while collecting_ is being walked; the outer
        // loop repeats until nothing new has died.
        collecting_.swap(graveyard_);
        for (std::uint32_t i : collecting_) {
            Core& c = cores_[i];
            if (c.store) c.store->Release(c.slot);
            c.store = nullptr;
            c.callbacks.reset();
            c.sequence.reset();
            c.parent = kNone;
            free_.push_back(i);
        }
        collecting_.clear();
        // Compact only when something died; nested children stay until then, skipped.
        std::erase_if(order_, [this](std::uint32_t i) {
            const Core& c = cores_[i];
            return !c.alive || c.parent != kNone;
        });
    }
    --depth_;
}

// Throws while a Busy exists, because code up the stack still refers to records in cores_.
// nextGeneration_ is kept, so old handles stay invalid when their indexes are used again.
void Manager::Reset() {
    if (depth_ != 0) throw std::logic_error("tween::Reset called from inside a tween callback");
    cores_.Clear();
    free_.clear();
    order_.clear();
    graveyard_.clear();
    // Emptied but not removed, so references returned by AddStore stay valid.
    for (auto& store : stores_) store->Clear();
    settings = Settings{};
    // The alive check belongs to the host (the engine installs it once), not to the tweens.
}

}  // namespace tween::detail
