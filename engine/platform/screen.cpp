/*
 * Keeps size, safe area, density and brightness in one static state that the accessors read and
 * the setters overwrite. Brightness is also pushed to the game's window, and density can be read
 * from SDL; the rest never leaves the process.
 */
#include "engine/platform/screen.h"

#include <SDL.h>

#include <cmath>

namespace engine {

namespace {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    std::optional<Rect> safeArea;
    float dpi = Screen::kDefaultDpi;
    float brightness = 1;
};

// SDL has no main-window notion; the game opens one window, so the focused one or the
// lowest-numbered one is it.
SDL_Window* GameWindow() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    if (SDL_Window* w = SDL_GetKeyboardFocus()) return w;
    if (SDL_Window* w = SDL_GetMouseFocus()) return w;
    // SDL numbers windows from 1 upwards, so the lowest id that still resolves is the oldest
    // window still open; the search gives up after id 64.
    for (Uint32 id = 1; id <= 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}

void Screen::SetSize(int width, int height) {
    State().width = width;
    State().height = height;
}

Rect Screen::SafeArea() {
    const ScreenState& s = State();
    // An unset area is worked out on each call and so follows SetSize; a set one stays as it is
    // when the size changes.
    if (s.safeArea) return *s.safeArea;
    return Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetSafeArea(std::optional<Rect> area) {
    State().safeArea = area;
}

float Screen::Dpi() {
    return State().dpi;
}
void Screen::SetDpi(float dpi) {
    State().dpi = dpi;
}

void Screen::UpdateDpiFromDisplay(int displayIndex) {
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(displayIndex, &diagonal, &horizontal, &vertical) != 0) return;
    if (std::isfinite(diagonal) && diagonal > 0) State().dpi = diagonal;
}

float Screen::Brightness() {
    return State().brightness;
}

void Screen::SetBrightness(float brightness) {
    // Stored first, so the value is kept even when there is no window to apply it to.
    State().brightness = brightness;
    if (SDL_Window* w = GameWindow()) SDL_SetWindowBrightness(w, brightness);
}

void Screen::ResetForTests() {
    State() = ScreenState{};
}

}  // namespace engine
