#include "engine/render/offscreen_renderer.h"

#include <SDL.h>

#include <string>

namespace engine {
namespace {

SDL_Surface* CreateSurface(int width, int height) {
    if (width <= 0 || height <= 0) throw RenderError("offscreen size must be positive");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        throw RenderError(std::string("cannot create the offscreen surface: ") + SDL_GetError());
    return s;
}

SDL_Renderer* CreateFor(SDL_Surface* surface) {
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) SDL_FreeSurface(surface);
    return r;
}

}  // namespace

OffscreenRenderer::OffscreenRenderer(int width, int height)
    : OffscreenRenderer(CreateSurface(width, height)) {}

OffscreenRenderer::OffscreenRenderer(SDL_Surface* surface)
    : SdlRenderer(CreateFor(surface)), surface_(surface) {}

OffscreenRenderer::~OffscreenRenderer() {
    ReleaseNative();
    SDL_FreeSurface(surface_);
}

Image OffscreenRenderer::Frame() {
    return ReadPixels(kScreenTarget);
}

void OffscreenRenderer::SavePng(const std::filesystem::path& path) {
    Frame().SavePng(path);
}

}  // namespace engine
