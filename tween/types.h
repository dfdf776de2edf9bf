#pragma once

#include <cstdint>

#include "tween/ease.h"

namespace tween {

// Identity of the object a tween animates; the engine passes an object's id. 0 = no target.
using TargetId = std::uintptr_t;

enum class LoopType : std::uint8_t {
    Restart,      // every loop plays start -> end
    Yoyo,         // odd loops play end -> start
    Incremental,  // every loop continues from where the previous one ended
};

// Which new tweens start playing without an explicit Play().
enum class AutoPlay : std::uint8_t { None, AutoPlaySequences, AutoPlayTweeners, All };

// Library-wide defaults applied to tweens when they are created.
struct Settings {
    Ease defaultEase = Ease::OutQuad;
    bool defaultAutoKill = true;
    AutoPlay defaultAutoPlay = AutoPlay::All;
    LoopType defaultLoopType = LoopType::Restart;
};

}  // namespace tween
