#pragma once
// An integer preference key stored encrypted: the same entry that
// EncryptPlayerPrefs::GetInt/SetInt(key, ..., true) reads and writes. Set does not flush.

#include "game/persistence/prefs_typed.h"

namespace game {

class PrefsIntEncrypted : public PrefsInt {
    ENGINE_COMPONENT(PrefsIntEncrypted)

    std::int32_t Get(std::int32_t defaultValue) override;
    void Set(std::int32_t value) override;
};

}  // namespace game
