#pragma once
// Draws frames into memory with a rasteriser of our own: no window, no video driver, no display.
// Headless runs, screenshots and tests use it.
//
// Why not SDL's software renderer: it tints textures through a slow generic blit (about 4× too
// slow for a UI frame of tinted sprites) and rounds clipped scaled copies to whole source
// pixels. This one samples bilinearly when a texture is scaled and exactly when it is drawn
// 1:1 (glyphs, unscaled sprites), fills triangles by pixel centres (shared edges are drawn
// once) and blends as documented in renderer.h. Output is deterministic.

#include <filesystem>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

struct OffscreenTexture;

class OffscreenRenderer : public Renderer {
  public:
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer() override;

    Vector2Int ScreenSize() const override { return {screen_.Width(), screen_.Height()}; }

    // The screen as drawn so far (also after Present: the frame stays until the next one).
    Image Frame();
    // Writes Frame() as a PNG; throws AssetError naming the file when it cannot.
    void SavePng(const std::filesystem::path& path);
    // The screen picture itself, without a copy; valid until the next draw (presenting it).
    const Image& ScreenImage() const { return screen_; }
    // A new screen size (a resized window); the picture starts transparent.
    void ResizeScreen(int width, int height);

  protected:
    void BackendCreateTexture(TextureId id, int width, int height, bool target) override;
    void BackendUpdateTexture(TextureId id, RectInt rect, const std::uint8_t* rgba,
                              int pitch) override;
    void BackendDestroyTexture(TextureId id) override;
    void BackendSetTarget(TextureId target) override;
    void BackendClear(Color color) override;
    void BackendSetClip(const std::optional<RectInt>& clip) override { clip_ = clip; }
    void BackendDraw(TextureId texture, std::span<const Vertex> vertices,
                     std::span<const int> indices) override;
    void BackendPresent() override {}
    void BackendReadPixels(Image& into) override;

  private:
    Image& TargetImage();
    void DrawTriangle(OffscreenTexture* texture, const Vertex& a, const Vertex& b, const Vertex& c);
    void DrawRectangle(OffscreenTexture* texture, const Vertex& topLeft, const Vertex& bottomRight);

    Image screen_;
    std::vector<OffscreenTexture> textures_;
    TextureId target_ = kScreenTarget;
    std::optional<RectInt> clip_;
};

}  // namespace engine
