#pragma once
// The shared step of the selectors: one entry of a list on, the others off.

#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/object.h"

namespace game {

// The entry at `index`, or null when the index is outside the list or the entry is missing.
template <class T>
T* EntryAt(const std::vector<engine::Ref<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].Get();
}

// Components: without a target nothing changes; otherwise every other enabled entry is
// disabled, then the target enabled.
template <class T>
void SelectEnabled(const std::vector<engine::Ref<T>>& list, int index) {
    T* target = EntryAt(list, index);
    if (!target) return;
    for (const auto& entry : list)
        if (T* other = entry.Get(); other && other != target && other->Enabled())
            other->SetEnabled(false);
    if (!target->Enabled()) target->SetEnabled(true);
}

}  // namespace game
