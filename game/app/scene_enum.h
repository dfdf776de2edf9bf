#pragma once
// The screens of the game. Values are stored and compared as numbers; 5..8 are overlays shown
// above the screen they were opened from.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/reflect.h"

namespace game {

enum class SceneEnum : std::int32_t {
    Launch = 0,
    Title = 1,
    Menu = 2,
    Result = 3,
    Game = 4,
    Album = 5,
    Ranking = 6,
    Report = 7,
    Setting = 8,
    // Leaves and re-enters the game screen on a restart.
    GameReset = 9,
};

std::string_view ToString(SceneEnum scene);

}  // namespace game

// Scene files may name the screens.
template <>
struct engine::EnumNames<game::SceneEnum> {
    static std::vector<std::string_view> Get() {
        return {"Launch", "Title",   "Menu",   "Result",  "Game",
                "Album",  "Ranking", "Report", "Setting", "GameReset"};
    }
};
