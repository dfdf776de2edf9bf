/*
 * Makes an SDL_Renderer for a window, trying an accelerated driver before the software one, and
 * hands it to the base class.
 */
#include "engine/render/sdl_window_renderer.h"

#include <SDL.h>

namespace engine {
namespace {

SDL_Renderer* CreateFor(SDL_Window* window, bool vsync) {
    // Null reaches the base constructor, which throws RenderError.
    if (!window) return nullptr;
    const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* r = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | sync);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    return r;
}

}  // namespace

SdlWindowRenderer::SdlWindowRenderer(SDL_Window* window, bool vsync)
    : SdlRenderer(CreateFor(window, vsync)), window_(window) {}

SdlWindowRenderer::~SdlWindowRenderer() {
    ReleaseNative();
}

}  // namespace engine
