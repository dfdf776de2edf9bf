/*
 * Size flows from the window into the base class's screen image at the start of a frame, and the
 * finished pixels flow back into the window's surface when it is presented. The window is
 * borrowed, never destroyed here, and must outlive the renderer.
 */
#include "app/software_window_renderer.h"

#include <SDL.h>

namespace quorrel {

namespace {

engine::Vector2Int WindowPixels(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    // Keeps each side at 1 or more, so a window that reports 0 never leads to an empty screen
    // image.
    return {w > 0 ? w : 1, h > 0 ? h : 1};
}

}  // namespace

SoftwareWindowRenderer::SoftwareWindowRenderer(SDL_Window* window)
    : OffscreenRenderer(WindowPixels(window).x, WindowPixels(window).y), window_(window) {
    // Without this SDL backs the window surface with a GL texture, which is what we avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window_))
        throw engine::RenderError(std::string("no window surface: ") + SDL_GetError());
}

engine::Vector2Int SoftwareWindowRenderer::ScreenSize() const {
    return WindowPixels(window_);
}

void SoftwareWindowRenderer::OnBeginFrame() {
    const engine::Vector2Int size = WindowPixels(window_);
    ResizeScreen(size.x, size.y);
}

void SoftwareWindowRenderer::BackendPresent() {
    const engine::Image& frame = ScreenImage();
    if (SDL_Surface* target = SDL_GetWindowSurface(window_)) {  // a new one after a resize
        // Wraps the frame's pixels without copying them; freeing this surface leaves them alone.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(frame.Data()), frame.Width(), frame.Height(), 32,
            frame.Pitch(), SDL_PIXELFORMAT_RGBA32);
        if (source) {
            // A surface with alpha blends by default; this copies the pixels unchanged.
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(source, nullptr, target, nullptr);
            SDL_FreeSurface(source);
            SDL_UpdateWindowSurface(window_);
        }
    }
    OffscreenRenderer::BackendPresent();
}

}  // namespace quorrel
