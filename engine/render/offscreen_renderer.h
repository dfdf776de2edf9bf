#pragma once
// Draws frames into memory with a rasteriser of our own: no window, no video driver, no display.
// Headless runs, screenshots and tests use it.
//
// Why not SDL's software renderer: it tints textures through a slow generic blit (about 4× too
// slow for a UI frame of tinted sprites) and rounds clipped scaled copies to whole source
// pixels. This one samples bilinearly when a texture is scaled and exactly when it is drawn
// 1:1 (glyphs, unscaled sprites), fills triangles by pixel centres (shared edges are drawn
// once) and blends as documented in renderer.h. Output is deterministic.
//
// Only what changed is drawn again: a frame's draws to the screen are kept until it is
// presented (or read), compared with the previous frame's, and only the rectangles touched by
// draws that differ are cleared and drawn again (every draw, clipped to them). A pixel's value
// depends only on the draws that cover it, in order, so the picture equals a full redraw. A
// frame that does not start by clearing the screen, or changes a texture a kept draw uses, is
// drawn as it comes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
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
    const Image& ScreenImage();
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
    // Draws what the frame kept; a derived window presents ScreenImage() and then calls this.
    void BackendPresent() override;
    void BackendReadPixels(Image& into) override;

  public:
    // Keeping frames can be switched off (every frame drawn in full), to compare and measure.
    void SetKeepFrames(bool keep);
    bool KeepFrames() const { return keepFrames_; }
    // What the last presented frame drew again: pixels in damaged rectangles (overlaps
    // counted twice) and whether it was drawn in full.
    struct RedrawStats {
        long long pixels = 0;
        int rectangles = 0;
        bool full = true;
        bool fromSnapshot = false;  // the unchanged start of the frame was copied back
    };
    const RedrawStats& LastRedraw() const { return redraw_; }

  private:
    struct ScreenCommand {
        bool clear = false;
        std::uint32_t clearPixel = 0;
        TextureId texture = kWhiteTexture;
        std::uint64_t version = 0;
        std::optional<RectInt> clip;
        std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        RectInt bounds;  // the pixels it can touch
        std::optional<RectInt> covers;  // the pixels it paints opaque, whatever was below
        std::uint64_t hash = 0;
    };
    struct FrameRecord {
        std::vector<ScreenCommand> commands;
        std::vector<Vertex> vertices;
        std::vector<int> indices;  // relative to each command's first vertex
        void Reset();
    };

    Image& TargetImage();
    void DrawBatch(OffscreenTexture* texture, std::span<const Vertex> vertices,
                   std::span<const int> indices);
    void DrawTriangle(OffscreenTexture* texture, const Vertex& a, const Vertex& b, const Vertex& c);
    void DrawRectangle(OffscreenTexture* texture, const Vertex& topLeft, const Vertex& bottomRight);
    void FillScreen(std::uint32_t pixel, const RectInt& rect);

    // Frame keeping.
    void Record(ScreenCommand command, std::span<const Vertex> vertices,
                std::span<const int> indices);
    void TextureChanged(TextureId id);
    void Resolve();
    void EndFrame();
    void Execute(const ScreenCommand& command, const std::optional<RectInt>& damage);
    // Draws the kept frame within `rect`, from the last draw that paints all of it opaque.
    bool SharesMostWork(std::size_t draws) const;
    void ExecuteWithin(const RectInt& rect, bool damaged, std::size_t from = 0,
                       std::size_t to = static_cast<std::size_t>(-1));
    // The rectangles to draw again, and how many leading draws the two frames share.
    std::vector<RectInt> Damage(std::size_t& sharedPrefix) const;
    void ForgetFrames();

    Image screen_;
    std::vector<OffscreenTexture> textures_;
    TextureId target_ = kScreenTarget;
    std::optional<RectInt> clip_;
    std::optional<RectInt> damage_;  // while drawing a damaged rectangle again

    FrameRecord frame_, previous_;
    bool previousValid_ = false;  // the screen is the previous frame drawn from a clear
    bool immediate_ = false;      // this frame's draws go straight to the screen
    bool recording_ = true;       // this frame is still kept (not too large)
    bool keepFrames_ = true;
    std::vector<std::uint64_t> versions_;
    std::vector<std::uint64_t> usedInFrame_;  // the frame number that last drew with a texture
    std::uint64_t nextVersion_ = 1;
    std::uint64_t frameNumber_ = 1;
    RedrawStats redraw_;
    // The screen after the first `snapshotDraws_` draws, which the frames since share (0: none).
    // A frame that changes nearly everything after them (a fading overlay) starts from it.
    Image snapshot_;
    std::size_t snapshotDraws_ = 0;
};

}  // namespace engine
