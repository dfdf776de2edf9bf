#pragma once
// The coins of a clear, kept in the preference store from the moment the stage is cleared until
// they are credited, so a pause, a kill or a double tap on the result screen neither loses them
// nor credits them twice. Recording and settling each flush the store in one write.

#include <cstdint>
#include <optional>

namespace game {

class BindingIntBase;

namespace pending_credit {

inline constexpr const char* kKey = "PendingCoin";

// Called at the clear with the stage's coins; replaces an older pending entry (that one is
// settled at start-up before any new play can clear a stage).
void Record(std::int32_t coin);
std::optional<std::int32_t> Pending();
// Adds `amount` to both balances, drops the entry and flushes; false (nothing credited) when no
// entry is pending.
bool Settle(BindingIntBase* coin, BindingIntBase* total, std::int32_t amount);

}  // namespace pending_credit
}  // namespace game
