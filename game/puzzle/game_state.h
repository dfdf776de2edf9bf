/*
 * Defines the phases of a play and their names for reflection.
 */
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/reflect.h"

namespace game {

enum class GameState : std::int32_t { None = 0, Init = 1, Ready = 2, Game = 3, Study = 4, Pause = 5, Complete = 6 };

}  // namespace game

template <>
struct engine::EnumNames<game::GameState> {
    // Each position equals the enum value: index 3 holds "Game", which is 3.
    static std::vector<std::string_view> Get() {
        return {"None", "Init", "Ready", "Game", "Study", "Pause", "Complete"};
    }
};
