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
};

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

void Screen::ResetForTests() {
    State() = ScreenState{};
}

}  // namespace engine
