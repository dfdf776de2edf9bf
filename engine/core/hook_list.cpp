/*
 * Keeps a sorted array of entries to call and a queue of components waiting to enter it. Each
 * component stores its own place in a slot, so stopping or leaving the array needs no search. Join
 * fills the queue, Merge moves it into the array, and Run walks the array. Slots and positions
 * must agree, so Compact and Merge both end by renumbering.
 */
#include "engine/core/hook_list.h"

#include <algorithm>

#include "engine/core/component.h"

namespace engine {

bool HookList::Runs(const Component* c) {
    return c->running_ && c->started_ && !c->IsReleased();
}

bool HookList::Before(const Entry& a, const Entry& b) {
    const Component* x = a.component;
    const Component* y = b.component;
    if (x->listedOrder_ != y->listedOrder_) return x->listedOrder_ < y->listedOrder_;
    return x->sceneSequence_ < y->sceneSequence_;
}

void HookList::Join(Component* c) {
    if (!(c->hooks_ & bit_)) return;
    std::int32_t& slot = c->hookSlots_[index_];
    if (slot >= 0) {
        // Stopped and started again before it left: it keeps its place.
        items_[static_cast<std::size_t>(slot)].runs = Runs(c);
        return;
    }
    if (slot == Component::kJoining) return;
    slot = Component::kJoining;
    joining_.push_back(c);
}

void HookList::Leave(Component* c) {
    std::int32_t& slot = c->hookSlots_[index_];
    if (slot >= 0) {
        // The entry is emptied, not erased: a Run may be walking the array by index, and erasing
        // would shift the next member past it.
        items_[static_cast<std::size_t>(slot)] = {nullptr, false};
        stale_ = true;
    } else if (slot == Component::kJoining) {
        joining_.erase(std::find(joining_.begin(), joining_.end(), c));
    }
    slot = Component::kNotListed;
}

void HookList::NoteStopped(Component* c) {
    const std::int32_t slot = c->hookSlots_[index_];
    // A component still in the queue needs no mark, since Merge tests Runs again before taking it
    // in.
    if (slot < 0) return;
    items_[static_cast<std::size_t>(slot)].runs = false;
    stale_ = true;
}

bool HookList::NeedsNumbers(bool numbersInOrder) const {
    if (!numbersInOrder && (unsorted_ || !joining_.empty())) return true;
    // Even while the scene's numbers are in order, a joining component whose number is 0 has none
    // to be sorted by yet.
    for (const Component* c : joining_)
        if (c->sceneSequence_ == 0) return true;
    return false;
}

void HookList::Reindex() {
    for (std::size_t i = 0; i < items_.size(); ++i)
        items_[i].component->hookSlots_[index_] = static_cast<std::int32_t>(i);
}

void HookList::Compact() {
    std::size_t kept = 0;
    for (const Entry& e : items_) {
        if (!e.component) continue;
        if (e.runs)
            items_[kept++] = e;
        else
            e.component->hookSlots_[index_] = Component::kNotListed;
    }
    items_.resize(kept);
    Reindex();
    stale_ = false;
}

void HookList::Merge() {
    if (stale_) Compact();
    const std::size_t old = items_.size();
    for (Component* c : joining_) {
        if (Runs(c)) {
            // The order is stored on the component so that sorting compares plain numbers.
            c->listedOrder_ = c->ExecutionOrder();
            items_.push_back({c, true});
        } else {
            c->hookSlots_[index_] = Component::kNotListed;
        }
    }
    joining_.clear();
    const auto mid = items_.begin() + static_cast<std::ptrdiff_t>(old);
    if (unsorted_) {
        std::sort(items_.begin(), items_.end(), Before);
    } else if (mid != items_.end()) {
        // The older part is already sorted, so only the new tail needs sorting before the merge:
        // orders 0, 5, 9 with a tail of 7, 2 become 0, 2, 5, 7, 9.
        std::sort(mid, items_.end(), Before);
        std::inplace_merge(items_.begin(), mid, items_.end(), Before);
    }
    unsorted_ = false;
    Reindex();
}

void HookList::Run(void (Component::*hook)()) {
    struct Nesting {
        int& depth;
        explicit Nesting(int& d) : depth(++d) {}
        ~Nesting() { --depth; }
    } nesting(running_);
    // Members that join during the loop wait in the queue, so the array does not grow under
    // it.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Entry e = items_[i];
        if (e.runs) (e.component->*hook)();
    }
    // Only the outermost Run compacts; moving entries inside a nested one would make the outer
    // loop skip members.
    if (running_ == 1 && stale_) Compact();
}

}  // namespace engine
