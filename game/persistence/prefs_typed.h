#pragma once
// The typed bases of the preference keys. They add nothing but the value type; scene files can
// name them in references (":PrefsInt" picks any integer key).

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/component_registry.h"
#include "game/persistence/prefs_base.h"

namespace game {

class PrefsInt : public PrefsBase<std::int32_t> {
    ENGINE_COMPONENT(PrefsInt)
};

class PrefsFloat : public PrefsBase<float> {
    ENGINE_COMPONENT(PrefsFloat)
};

class PrefsString : public PrefsBase<std::optional<std::string>> {
    ENGINE_COMPONENT(PrefsString)
};

class PrefsLong : public PrefsBase<std::int64_t> {
    ENGINE_COMPONENT(PrefsLong)
};

}  // namespace game
