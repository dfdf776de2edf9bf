/*
 * Turns each chained call into a start time on the timeline and hands it to the shared Manager,
 * which holds the records. Handles are looked up again on every call, so a dead one makes the call
 * do nothing and still return the sequence for chaining. Append starts at the current duration,
 * and Join reuses the start time Append stored.
 */
#include "tween/sequence.h"

#include <algorithm>
#include <utility>

#include "tween/manager.h"

namespace tween {
namespace {

using detail::Manager;

// Both handles alive; returns the sequence's record.
detail::Core* Both(detail::Handle seq, detail::Handle child) {
    Manager& m = Manager::Get();
    detail::Core* s = m.Find(seq);
    if (!s || !m.Find(child)) return nullptr;
    return s;
}

}  // namespace

Sequence& Sequence::Append(Tween t) {
    if (detail::Core* s = Both(handle_, t.GetHandle())) {
        // Copied before Adopt, so the stored time is the child's start even if adoption changes
        // the duration.
        const float at = s->duration;
        if (Manager::Get().Adopt(handle_.index, t.GetHandle().index, at)) {
            // A refused tween leaves the Join position where it was.
            s->sequence->lastAppendAt = at;
        }
    }
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    if (detail::Core* s = Both(handle_, t.GetHandle())) {
        Manager::Get().Adopt(handle_.index, t.GetHandle().index, s->sequence->lastAppendAt);
    }
    return *this;
}

Sequence& Sequence::Insert(float at, Tween t) {
    if (Both(handle_, t.GetHandle())) {
        Manager::Get().Adopt(handle_.index, t.GetHandle().index, std::max(0.0f, at));
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    detail::Core* s = Manager::Get().Find(handle_);
    // Only the end moves: with an Append at 0 and duration 2, AppendInterval(1) puts the next
    // Append at 3, while Join still uses 0.
    if (s && !s->started) s->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (Manager::Get().Find(handle_)) Manager::Get().Shift(handle_.index, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (detail::Core* s = Manager::Get().Find(handle_)) {
        Manager::Get().AddCallback(handle_.index, s->duration, std::move(fn));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (Manager::Get().Find(handle_)) {
        Manager::Get().AddCallback(handle_.index, at, std::move(fn));
    }
    return *this;
}

Sequence CreateSequence() {
    Manager& m = Manager::Get();
    const std::uint32_t index = m.Create(detail::Kind::Sequence, nullptr, detail::kNone, 0.0f);
    return Sequence(m.HandleOf(index));
}

}  // namespace tween
