/*
 * Reads screen size and system version from the engine on every call, caching nothing, so a
 * changed screen size shows at the next call.
 */
#include "game/util/platform_facts.h"

#include <algorithm>

#include "engine/platform/application.h"
#include "engine/platform/format.h"
#include "engine/platform/screen.h"

namespace game::platform_facts {

int ScreenWidth() {
    return engine::Screen::Width();
}

int ScreenHeight() {
    return engine::Screen::Height();
}

engine::Vector2 ScreenSize() {
    return {static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())};
}

int ScreenNarrowSide() {
    return std::min(ScreenWidth(), ScreenHeight());
}

int OsVersionMajor(std::string_view description) {
    // Cuts at the first dot, then keeps what follows the last blank. "12.1" has no blank, so its
    // whole head "12" is parsed.
    const std::string_view head = description.substr(0, description.find('.'));
    const std::size_t blank = head.find_last_of(' ');
    const std::string_view word = blank == std::string_view::npos ? head : head.substr(blank + 1);
    return engine::ParseInt(word, engine::Culture::Invariant()).value_or(0);
}

int OsVersionMajor() {
    return OsVersionMajor(engine::Application::OperatingSystem());
}

}  // namespace game::platform_facts
