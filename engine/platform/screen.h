#pragma once
// The screen the game draws on: size in pixels, the safe area (the part not covered by
// notches and rounded corners) and the pixel density. The window and headless backends set
// them; tests set them directly.

#include <optional>

#include "engine/core/math.h"

namespace engine {

class Screen {
  public:
    static constexpr float kDefaultDpi = 160.0f;

    // 1080 x 1920 (the portrait reference size) until a backend sets it.
    static int Width();
    static int Height();
    static void SetSize(int width, int height);

    // In pixels with the origin at the bottom-left corner, y up, as canvas anchors count.
    // The full screen unless set.
    static Rect SafeArea();
    static void SetSafeArea(std::optional<Rect> area);

    // Dots per inch; kDefaultDpi when the display does not say.
    static float Dpi();
    static void SetDpi(float dpi);
    // Reads the density of a display from SDL (the video subsystem must be up); keeps the
    // current value when SDL does not know it.
    static void UpdateDpiFromDisplay(int displayIndex = 0);

    // The brightness the window is shown at, 1 = normal. Setting it applies it to the game's
    // window where SDL can (the focused window, or the first one opened); without a window it
    // is only remembered.
    static float Brightness();
    static void SetBrightness(float brightness);

    static void ResetForTests();
};

}  // namespace engine
