#pragma once
// Draws into a window through SDL's accelerated renderer (software when none is available).
// The window belongs to the caller and must outlive the renderer.

#include "engine/render/sdl_renderer.h"

struct SDL_Window;

namespace engine {

class SdlWindowRenderer : public SdlRenderer {
  public:
    // Throws RenderError when no renderer can be made for the window.
    explicit SdlWindowRenderer(SDL_Window* window, bool vsync = true);
    ~SdlWindowRenderer() override;

    SDL_Window* Window() const { return window_; }

  private:
    SDL_Window* window_;
};

}  // namespace engine
