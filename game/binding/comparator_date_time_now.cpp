/*
 * Compares the UTC clock with two bound date-times and applies the result to components, nodes and
 * an event, in that order. Both bindings are read again on each Refresh, so a changed value counts
 * from the next one.
 */
#include "game/binding/comparator_date_time_now.h"

#include <utility>

#include "engine/core/clock.h"

namespace game {

void ComparatorDateTime_Now::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Begin", Begin_);
    r.Field("End", End_);
    r.Field("Invert", Invert_);
    r.Field("_EnableTarget", EnableTarget_);
    r.Field("_ActiveTarget", ActiveTarget_);
    r.Field("_EventTarget", EventTarget_);
}

void ComparatorDateTime_Now::Refresh() {
    if (!Begin_) return;
    const std::int64_t now = engine::Clock::UtcNow().Ticks();
    // Compared by ticks whatever the kinds.
    std::int64_t from = Begin_->Value().Ticks();
    std::int64_t to = End_ ? End_->Value().Ticks() : engine::DateTime::MaxTicks;
    // With Begin at 20, End at 10 and now at 15, the swap gives 10 to 20 and the test holds.
    if (from > to) std::swap(from, to);
    // Equal ends leave no instant strictly between them, so the result is then simply Invert.
    const bool enable = (from < now && now < to) != Invert_;
    for (const auto& c : EnableTarget_)
        if (c && c->Enabled() != enable) c->SetEnabled(enable);
    for (const auto& n : ActiveTarget_)
        if (n && n->ActiveSelf() != enable) n->SetActive(enable);
    // Unlike the targets above, which are touched only on a change, the event fires on each
    // Refresh, even with the same state.
    EventTarget_.Invoke(enable);
}

}  // namespace game
