#pragma once

// Internal state of the tweening library. Callers use tween.h, tweener.h, sequence.h and
// library.h; this header is public only because the typed tweeners are templates.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tween/ease.h"
#include "tween/types.h"

namespace tween::detail {

inline constexpr std::uint32_t kNone = 0xffffffffu;

// Value handle: slot index plus the generation of the tween created in it. Generations are
// never reused (not even across Reset), so a stale handle can never reach a newer tween.
struct Handle {
    std::uint32_t index = kNone;
    std::uint64_t generation = 0;
    friend bool operator==(const Handle&, const Handle&) = default;
};

// Growable array whose elements never move: callbacks may create tweens while a reference
// to another tween's record is held up the stack.
template <class T, unsigned ChunkBits = 10>
class StableArray {
  public:
    std::uint32_t Size() const { return size_; }
    T& operator[](std::uint32_t i) { return chunks_[i >> ChunkBits][i & kMask]; }
    const T& operator[](std::uint32_t i) const { return chunks_[i >> ChunkBits][i & kMask]; }
    std::uint32_t Grow() {
        if (size_ == chunks_.size() << ChunkBits) chunks_.push_back(std::make_unique<T[]>(kChunk));
        return size_++;
    }
    void Clear() {
        chunks_.clear();
        size_ = 0;
    }

  private:
    static constexpr std::size_t kChunk = std::size_t{1} << ChunkBits;
    static constexpr std::uint32_t kMask = static_cast<std::uint32_t>(kChunk - 1);
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::uint32_t size_ = 0;
};

// Type-erased access to the per-type storage of start/end values, getters and setters.
class ValueStore {
  public:
    virtual ~ValueStore() = default;
    // Reads the start value (unless one was given) and resolves a relative end. Once per tween.
    virtual void Capture(std::uint32_t slot) = 0;
    // Writes the value at eased progress through the setter; `increments` whole (end - start)
    // steps are added for incremental loops.
    virtual void Apply(std::uint32_t slot, float eased, int increments) = 0;
    virtual void Release(std::uint32_t slot) = 0;
    virtual void Clear() = 0;
};

struct Callbacks {
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::function<void()> onStepComplete;
};

struct SequenceItem {
    float at = 0.0f;
    std::uint32_t child = kNone;  // kNone: a callback item
    std::uint64_t childGeneration = 0;
    std::function<void()> callback;
};

struct SequenceData {
    std::vector<SequenceItem> items;
    float lastAppendAt = 0.0f;
    float position = 0.0f;  // last position passed, on the sequence's own (eased) timeline
    bool fresh = true;      // items at the current position have not been passed yet
};

enum class Kind : std::uint8_t { Tweener, Sequence };

// One tween or sequence. Hot fields first; callbacks and sequence data live out of line and
// only when used.
struct Core {
    std::uint64_t generation = 0;
    std::uint32_t epoch = 0;  // bumped by Restart/Complete/Kill so an update in progress stops
    std::uint32_t parent = kNone;
    Kind kind = Kind::Tweener;
    bool alive = false;
    bool playing = false;
    bool started = false;  // the delay has passed and the start value is captured
    bool complete = false;
    bool autoKill = true;
    bool unscaled = false;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: forever
    int loop = 0;   // current loop index
    float duration = 0.0f;
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    float loopTime = 0.0f;  // time inside the current loop, 0..duration
    float easeParam1 = kEaseDefaultParam;
    float easeParam2 = kEaseDefaultParam;
    TargetId target = 0;
    ValueStore* store = nullptr;
    std::uint32_t slot = kNone;
    std::unique_ptr<Callbacks> callbacks;
    std::unique_ptr<SequenceData> sequence;
};

class Manager {
  public:
    static Manager& Get();

    // Keeps records of killed tweens until no library call is on the stack, so callbacks
    // and setters never run on freed state.
    class Busy {
      public:
        Busy() : m_(Manager::Get()) { ++m_.depth_; }
        ~Busy() {
            if (--m_.depth_ == 0) m_.Collect();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

      private:
        Manager& m_;
    };

    ValueStore& AddStore(std::unique_ptr<ValueStore> store);

    std::uint32_t Create(Kind kind, ValueStore* store, std::uint32_t slot, float duration);
    Core& At(std::uint32_t index) { return cores_[index]; }
    Core* Find(Handle h);
    Handle HandleOf(std::uint32_t index) { return {index, cores_[index].generation}; }

    // False when the tween's target is reported destroyed.
    bool TargetAlive(const Core& c) const {
        return c.target == 0 || !aliveCheck_ || aliveCheck_(c.target);
    }

    // Operations on one tween (by index; the tween must be alive).
    void Play(std::uint32_t i);
    void Pause(std::uint32_t i);
    void Restart(std::uint32_t i);
    bool Complete(std::uint32_t i);
    void Kill(std::uint32_t i, bool complete);
    void KillSilently(std::uint32_t i);
    bool IsPlaying(std::uint32_t i);
    float Elapsed(std::uint32_t i, bool includeLoops);
    float FullDuration(std::uint32_t i, bool includeLoops);

    // Called from From(): applies a start value through the setter unless the target is dead.
    bool CheckTargetBeforeWrite(std::uint32_t i);

    // Sequences.
    bool Adopt(std::uint32_t sequence, std::uint32_t child, float at);
    void AddCallback(std::uint32_t sequence, float at, std::function<void()> fn);
    void Shift(std::uint32_t sequence, float by);

    // Library-wide.
    void Update(float deltaTime, float unscaledDeltaTime);
    int ActiveCount();
    bool IsAnyPlaying();
    bool IsTweening(TargetId target, bool onlyPlaying);
    int CompleteTarget(TargetId target);
    int KillTarget(TargetId target, bool complete);
    int CompleteAll();
    int KillAll(bool complete);
    void Reset();

    Settings settings;
    std::function<bool(TargetId)> aliveCheck_;

  private:
    void Collect();
    void Start(std::uint32_t i, bool callbacks);
    // Advances a started tween by dt with callbacks; false when it stopped being updatable.
    void Advance(std::uint32_t i, float dt);
    void AdvanceTweener(std::uint32_t i, float dt);
    void AdvanceSequence(std::uint32_t i, float dt);
    // Sets a (nested) tween to a position on its whole timeline, without callbacks.
    void SetPosition(std::uint32_t i, float position);
    void ApplyTweener(Core& c, float t);
    void PassSequence(std::uint32_t i, float to, bool callbacks);
    void GotoChild(std::uint32_t child, float position, bool callbacks);
    float SequencePosition(const Core& c, int loop, float loopTime);
    void Finish(std::uint32_t i, std::uint32_t epoch);
    // Runs one callback; false when the tween was killed, restarted or completed meanwhile.
    bool Fire(std::uint32_t i, std::uint32_t epoch, std::function<void()> Callbacks::*which);
    int EffectiveLoops(const Core& c) const;
    void KillTree(std::uint32_t i);

    StableArray<Core> cores_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> order_;      // top-level tweens in creation order
    std::vector<std::uint32_t> graveyard_;  // killed, awaiting Collect
    std::vector<std::uint32_t> collecting_;
    std::vector<std::unique_ptr<ValueStore>> stores_;
    std::uint64_t nextGeneration_ = 0;
    int depth_ = 0;
};

}  // namespace tween::detail
