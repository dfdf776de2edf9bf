/*
 * Finds a screen's name by using its number as an index into the name table.
 */
#include "game/app/scene_enum.h"

namespace game {

std::string_view ToString(SceneEnum scene) {
    const auto names = engine::EnumNames<SceneEnum>::Get();
    // A negative value wraps to a huge index and so yields "?".
    const auto i = static_cast<std::size_t>(scene);
    return i < names.size() ? names[i] : std::string_view("?");
}

}  // namespace game
