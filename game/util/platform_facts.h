#pragma once
// Facts of the device the game runs on: the screen's size in pixels and the operating system's
// major version.

#include <string_view>

#include "engine/core/math.h"

namespace game::platform_facts {

int ScreenWidth();
int ScreenHeight();
engine::Vector2 ScreenSize();
// The shorter side of the screen.
int ScreenNarrowSide();

// The major number of an operating-system description: up to the first ".", last
// blank-separated word, as a decimal integer ("iOS 12.1" gives 12); 0 when that fails.
int OsVersionMajor(std::string_view description);
// The same of the running system.
int OsVersionMajor();

}  // namespace game::platform_facts
