/*
 * Guards a one-time coin credit: the key's presence, not its value, marks it as pending. Settle
 * adds the caller's amount and removes the key, so a second call returns false.
 */
#include "game/records/pending_credit.h"

#include "game/binding/binding_int.h"
#include "game/persistence/encrypt_player_prefs.h"

namespace game::pending_credit {

void Record(std::int32_t coin) {
    // A negative count is stored as 0, which still counts as pending.
    EncryptPlayerPrefs::SetInt(kKey, coin < 0 ? 0 : coin);
    EncryptPlayerPrefs::Save();
}

std::optional<std::int32_t> Pending() {
    if (!EncryptPlayerPrefs::HasKey(kKey)) return std::nullopt;
    return EncryptPlayerPrefs::GetInt(kKey);
}

bool Settle(BindingIntBase* coin, BindingIntBase* total, std::int32_t amount) {
    if (!Pending()) return false;
    if (amount < 0) amount = 0;
    // Both balances and the removal go out in the same flush.
    if (coin) coin->SetValue(coin->Value() + amount);
    if (total) total->SetValue(total->Value() + amount);
    EncryptPlayerPrefs::DeleteKey(kKey);
    EncryptPlayerPrefs::Save();
    return true;
}

}  // namespace game::pending_credit
