#pragma once
// Entry access shared by the setters: entry N of a list applies only when 0 <= N < length.

#include <cstddef>
#include <vector>

namespace game {

template <class T>
bool HasEntry(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// Calls `apply(entry)` when the entry exists.
template <class T, class F>
void ApplyEntry(const std::vector<T>& list, int index, F&& apply) {
    if (HasEntry(list, index)) apply(list[static_cast<std::size_t>(index)]);
}

// The entry, or `fallback` when it does not exist.
template <class T>
T EntryOr(const std::vector<T>& list, int index, T fallback) {
    return HasEntry(list, index) ? list[static_cast<std::size_t>(index)] : fallback;
}

}  // namespace game
