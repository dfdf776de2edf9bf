/*
 * Gives the reflection layer the text names of two tweening enumerations by specializing its
 * EnumNames template, so their values can appear as words in scene files.
 */
#pragma once
// Names of the tweening library's enumerations in scene files.

#include <string_view>
#include <vector>

#include "engine/scene/reflect.h"
#include "tween/ease.h"
#include "tween/types.h"

template <>
struct engine::EnumNames<tween::AutoPlay> {
    static std::vector<std::string_view> Get() {
        // The views point at string literals, which live as long as the program, so a name stays
        // valid after the returned vector is gone.
        return {"None", "AutoPlaySequences", "AutoPlayTweeners", "All"};
    }
};

template <>
struct engine::EnumNames<tween::Ease> {
    static std::vector<std::string_view> Get() {
        return {"Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
                "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
                "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
                "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
                "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
                "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash"};
    }
};
