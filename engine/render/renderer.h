#pragma once
// The drawing interface under the UI: textures, triangle geometry, clip rectangles and render
// targets. Backends: SdlWindowRenderer (a window), OffscreenRenderer (a software surface, no
// display needed) and NullRenderer (draws nothing, for tests).
//
// Colour and blending: texture pixels and vertex colours are straight (not premultiplied) RGBA.
// A texel is multiplied by its vertex colour and blended over the target with
//   dst.rgb = src.rgb * src.a + dst.rgb * (1 - src.a),   dst.a = src.a + dst.a * (1 - src.a).
// Drawing into a render target cleared to a transparent colour therefore leaves darkened edges
// when that target is drawn again; clear a target to an opaque colour when its picture is kept
// (the share picture is).
//
// Batching: consecutive DrawGeometry calls with the same texture and clip rectangle are merged
// and reach the backend as one call, at the latest when something else changes (texture, clip,
// target, texture update) or at Flush, ReadPixels and Present.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace engine {

// A texture handle, valid for the renderer that made it. 0 is the built-in 1×1 white texture
// (untextured geometry draws with it); as a render target, 0 means the screen.
using TextureId = std::uint32_t;
inline constexpr TextureId kWhiteTexture = 0;
inline constexpr TextureId kScreenTarget = 0;

// x, y in pixels of the current target (origin top-left, y down); colour straight RGBA in [0, 1];
// u, v in [0, 1] across the texture.
struct Vertex {
    float x = 0, y = 0;
    float r = 1, g = 1, b = 1, a = 1;
    float u = 0, v = 0;
};

// Counters since the last BeginFrame.
struct RenderStats {
    int geometryCalls = 0;  // DrawGeometry calls
    int batches = 0;        // backend draw calls after merging
    int vertices = 0;
    int indices = 0;
    int textureUploads = 0;
};

// Texture creation or an operation on an unknown handle failed.
class RenderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Renderer {
  public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Textures, RGBA8 rows top to bottom; `pitch` in bytes, 0 for tightly packed rows.
    // A null `rgba` leaves the texture transparent. Linear filtering.
    TextureId CreateTexture(int width, int height, const std::uint8_t* rgba = nullptr,
                            int pitch = 0);
    TextureId CreateTexture(const Image& image);
    void UpdateTexture(TextureId texture, RectInt rect, const std::uint8_t* rgba, int pitch = 0);
    // Destroying 0 or an unknown handle does nothing.
    void DestroyTexture(TextureId texture);
    bool HasTexture(TextureId texture) const;
    Vector2Int TextureSize(TextureId texture) const;
    int TextureCount() const;  // live textures, the white one included

    // A texture that can also be drawn into; starts transparent.
    TextureId CreateRenderTarget(int width, int height);
    bool IsRenderTarget(TextureId texture) const;
    // Switches where drawing goes; kScreenTarget for the screen. The clip rectangle is reset.
    void SetRenderTarget(TextureId target);
    TextureId RenderTarget() const { return target_; }
    // Pixel size of the current target.
    Vector2Int OutputSize() const;
    virtual Vector2Int ScreenSize() const = 0;

    // Starts a frame on the screen: target = screen, no clip, stats reset, screen cleared.
    void BeginFrame(Color clear);
    // Clears the whole current target, ignoring the clip rectangle.
    void Clear(Color color);
    void SetClipRect(std::optional<RectInt> rect);
    std::optional<RectInt> ClipRect() const { return clip_; }

    // A triangle list: `indices` into `vertices`, three per triangle; with no indices the
    // vertices themselves are taken three at a time.
    void DrawGeometry(TextureId texture, std::span<const Vertex> vertices,
                      std::span<const int> indices = {});
    // Sends the pending batch to the backend.
    void Flush();
    void Present();

    // The pixels drawn so far into the current target (for the screen: before Present).
    Image ReadPixels();
    // The pixels of a render target, whichever target is current.
    Image ReadPixels(TextureId target);

    // Merging can be switched off to measure what it saves.
    void SetBatching(bool enabled);
    bool Batching() const { return batching_; }
    const RenderStats& Stats() const { return stats_; }

    // Lives exactly as long as this renderer. Caches of uploaded textures keep a weak copy, so
    // they can tell a destroyed renderer from a new one at the same address.
    std::weak_ptr<const void> Lifetime() const { return lifetime_; }

  protected:
    // Called once by the derived constructor when the backend is ready: creates the white
    // texture through the backend.
    void InitializeWhiteTexture();

    // Backends. Handles are small and reused; a backend may keep a vector indexed by handle.
    virtual void BackendCreateTexture(TextureId id, int width, int height, bool target) = 0;
    virtual void BackendUpdateTexture(TextureId id, RectInt rect, const std::uint8_t* rgba,
                                      int pitch) = 0;
    virtual void BackendDestroyTexture(TextureId id) = 0;
    virtual void BackendSetTarget(TextureId target) = 0;
    virtual void BackendClear(Color color) = 0;
    virtual void BackendSetClip(const std::optional<RectInt>& clip) = 0;
    // One merged draw; indices are never empty here.
    virtual void BackendDraw(TextureId texture, std::span<const Vertex> vertices,
                             std::span<const int> indices) = 0;
    virtual void BackendPresent() = 0;
    virtual void BackendReadPixels(Image& into) = 0;
    virtual void OnBeginFrame() {}

  private:
    struct TextureSlot {
        int width = 0, height = 0;
        bool live = false;
        bool target = false;
    };
    const TextureSlot& Slot(TextureId id) const;
    // Takes a free handle (or a new one) and creates the backend texture; the handle goes back
    // to the free list when the backend throws.
    TextureId AllocateTexture(int width, int height, bool target);
    void ApplyClip();

    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
    std::vector<TextureSlot> textures_;
    std::vector<TextureId> freeIds_;
    TextureId target_ = kScreenTarget;
    std::optional<RectInt> clip_;
    std::optional<RectInt> appliedClip_;
    bool clipDirty_ = true;
    bool clipKnown_ = false;
    bool batching_ = true;
    RenderStats stats_;

    TextureId pendingTexture_ = kWhiteTexture;
    std::vector<Vertex> pendingVertices_;
    std::vector<int> pendingIndices_;
};

}  // namespace engine
