#pragma once
// Names of the tweening library's enumerations in scene files.

#include <string_view>
#include <vector>

#include "engine/scene/reflect.h"
#include "tween/types.h"

template <>
struct engine::EnumNames<tween::AutoPlay> {
    static std::vector<std::string_view> Get() {
        return {"None", "AutoPlaySequences", "AutoPlayTweeners", "All"};
    }
};
