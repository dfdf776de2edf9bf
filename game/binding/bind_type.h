#pragma once
// When a binder applies one of its directions.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/reflect.h"

namespace game {

enum class BindType : std::int32_t {
    None = 0,          // never
    Continuous = 1,    // every change on the source side, while enabled
    WhenEnabled = 2,   // once, on each enable
    WhenDisabled = 3,  // once, on each disable
};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::BindType> {
    static std::vector<std::string_view> Get() {
        return {"None", "Continuous", "WhenEnabled", "WhenDisabled"};
    }
};
}  // namespace engine
