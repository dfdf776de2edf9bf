/*
 * Fills a missing coin balance in the encrypted preferences from the stored total. Awake passes
 * the two configured keys to Run, which copies, saves and logs.
 */
#include "game/app/coin_patch.h"

#include "engine/core/log.h"
#include "engine/scene/reflect.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/util/execution_order.h"

namespace game {

void CoinPatch::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("CoinKey", CoinKey_);
    r.Field("TotalCoinKey", TotalCoinKey_);
}

int CoinPatch::ExecutionOrder() const { return game::ExecutionOrder::Patch; }

void CoinPatch::Awake() { Run(CoinKey_, TotalCoinKey_); }

bool CoinPatch::Run(const std::string& coin_key, const std::string& total_key) {
    // An existing balance is kept even at zero, so spent coins do not come back. Without a total
    // there is nothing to copy.
    if (EncryptPlayerPrefs::HasKey(coin_key, true) || !EncryptPlayerPrefs::HasKey(total_key, true))
        return false;
    const int total = EncryptPlayerPrefs::GetInt(total_key, 0, true);
    // A negative total starts the balance at 0, while 120 is copied as 120.
    EncryptPlayerPrefs::SetInt(coin_key, total < 0 ? 0 : total, true);
    // Not done until it is on disk; the next start tries again.
    if (!EncryptPlayerPrefs::Save()) {
        engine::Log::Info("Copying '" + total_key + "' to '" + coin_key + "' failed: the preferences could not be saved.");
        return false;
    }
    engine::Log::Info("Copied '" + total_key + "' to '" + coin_key + "'.");
    return true;
}

}  // namespace game
