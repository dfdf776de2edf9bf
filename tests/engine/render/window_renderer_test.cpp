/*
 * Runs the SDL window backend end to end in one test: a triangle goes to the window, a clear goes
 * to a separate render target, and both surfaces are read back before Present to see that neither
 * drawing leaked into the other.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/sdl_window_renderer.h"

namespace engine {
namespace {

// SDL's dummy video driver gives a window with a memory framebuffer: the window backend's whole
// path runs without a display.
TEST(SdlWindowRenderer, DrawsIntoAWindowWithoutADisplay) {
    // The driver has to be chosen before SDL_InitSubSystem, which reads this variable to pick one.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 24, 16, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The inner block ends the renderer's life before SDL_DestroyWindow and SDL_QuitSubSystem
        // take its window away.
        SdlWindowRenderer renderer(window, false);
        EXPECT_EQ(renderer.ScreenSize(), (Vector2Int{24, 16}));
        const TextureId target = renderer.CreateRenderTarget(4, 4);
        renderer.BeginFrame(Color(0, 0, 0, 1));
        // Red triangle over the upper left half of the window. At pixel (1, 1), 1.5/24 + 1.5/16 is
        // about 0.16, below 1 and so inside; at (23, 15) the sum is about 1.95, so the black clear
        // colour shows there.
        const Vertex v[3] = {
            {0, 0, 1, 0, 0, 1, 0, 0}, {24, 0, 1, 0, 0, 1, 1, 0}, {0, 16, 1, 0, 0, 1, 0, 1}};
        renderer.DrawGeometry(kWhiteTexture, v);
        renderer.SetRenderTarget(target);
        renderer.Clear(Color(0, 1, 0, 1));
        renderer.SetRenderTarget(kScreenTarget);
        const Image frame = renderer.ReadPixels();
        EXPECT_EQ(frame.GetPixel(1, 1), (Rgba8{255, 0, 0, 255}));
        EXPECT_EQ(frame.GetPixel(23, 15), (Rgba8{0, 0, 0, 255}));
        EXPECT_EQ(renderer.ReadPixels(target).GetPixel(2, 2), (Rgba8{0, 255, 0, 255}));
        renderer.Present();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine
