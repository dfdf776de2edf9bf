#pragma once
// Draws the frame into a memory surface through SDL's software renderer. Needs no window, no
// video driver and no display: headless runs, screenshots and tests.

#include <filesystem>

#include "engine/render/sdl_renderer.h"

struct SDL_Surface;

namespace engine {

class OffscreenRenderer : public SdlRenderer {
  public:
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer() override;

    // The screen as drawn so far (also after Present: the surface keeps the frame).
    Image Frame();
    // Writes Frame() as a PNG; throws AssetError naming the file when it cannot.
    void SavePng(const std::filesystem::path& path);

  private:
    OffscreenRenderer(SDL_Surface* surface);
    SDL_Surface* surface_;
};

}  // namespace engine
