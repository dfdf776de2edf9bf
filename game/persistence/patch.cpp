#include "game/persistence/patch.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/persistence/truncate.h"
#include "game/util/execution_order.h"

namespace game {
int Patch::ExecutionOrder() const {
    return game::ExecutionOrder::Patch;
}

void Patch::Awake() {
    Run();
}

bool Patch::Run() {
    const std::string& identifier = engine::Application::Identifier();
    if (identifier != "com.velmora.quorrel" && identifier != "com.vel-mora.quorrel") return false;
    if (!EncryptPlayerPrefs::HasKey(OldTotalTimeKey, true) ||
        EncryptPlayerPrefs::HasKey(TotalTimeKey, true))
        return false;
    const float seconds = EncryptPlayerPrefs::GetFloat(OldTotalTimeKey, 0.0f, true);
    EncryptPlayerPrefs::SetInt(TotalTimeKey, TruncateToInt32(seconds), true);
    // Not done until it is on disk: a failed save (a read-only data directory) is no
    // conversion, and the next start tries again.
    if (!EncryptPlayerPrefs::Save()) {
        engine::Log::Info("Converting 'TotalTime' failed: the preferences could not be saved.");
        return false;
    }
    engine::Log::Info("Converted 'TotalTime'.");
    return true;
}

}  // namespace game
