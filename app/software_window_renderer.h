#pragma once
// Draws with the offscreen rasteriser and copies each presented frame into the window's own
// surface. Used where the window has no GPU behind it (a virtual X server, a machine without a
// render node): the GPU path would then run on a software GL that costs more to start than it
// saves, while this one starts at once and draws with the same rasteriser as headless runs.
// The screen follows the window's pixel size at the start of each frame.

#include "engine/render/offscreen_renderer.h"

struct SDL_Window;

namespace quorrel {

class SoftwareWindowRenderer : public engine::OffscreenRenderer {
  public:
    // Throws engine::RenderError when the window has no surface to draw into.
    explicit SoftwareWindowRenderer(SDL_Window* window);

    engine::Vector2Int ScreenSize() const override;

  protected:
    void OnBeginFrame() override;
    void BackendPresent() override;

  private:
    SDL_Window* window_;
};

}  // namespace quorrel
