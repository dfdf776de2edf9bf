#pragma once
// Draws the UI of a scene through a Renderer, once per rendered frame.
//
// A frame: the screen size follows the renderer (unless switched off), root canvases take their
// size and scale, pending layout passes run (LayoutHooks), then the screen is cleared with the
// main camera's background colour (black without one), cameras with target textures draw their
// canvases into them, and every screen canvas pass is drawn in sorting order, its graphics depth
// first in hierarchy order. Each graphic's cached mesh is transformed to the surface (y flipped
// to the renderer's top-left origin), coloured by the material and the canvas-group alpha, and
// clipped by the masks above it; consecutive quads with one texture and clip go to the renderer
// as one DrawGeometry call. Graphics entirely outside the surface or their clip, and fully
// transparent ones, are skipped (they still take pointer hits).
//
// The UI renderer owns the glyph atlas and text layouter for its renderer. It keeps its buffers
// between frames, so a steady frame allocates nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/glyph_atlas.h"
#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

class Camera;
class Canvas;
class Engine;
class Scene;

namespace detail {
struct CanvasWalkState;
}

class UiRenderer {
  public:
    struct FrameStats {
        int passes = 0;      // canvas passes drawn (screen and textures)
        int graphics = 0;    // graphics drawn
        int culled = 0;      // graphics skipped as outside the surface or clip
        int meshBuilds = 0;  // meshes rebuilt this frame
        int drawCalls = 0;   // DrawGeometry calls made
        int vertices = 0;
    };

    // Draws `engine`'s scene in its Render phase while this object lives.
    UiRenderer(Engine& engine, Renderer& renderer);
    // Draws only when RenderFrame is called.
    explicit UiRenderer(Renderer& renderer);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws one frame of `scene` and presents it.
    void RenderFrame(Scene& scene);

    Renderer& GetRenderer() const { return renderer_; }
    GlyphAtlas& Atlas() const { return *atlas_; }
    TextLayouter& Layouter() const { return *layouter_; }

    // Whether each frame sets the screen size to the renderer's (default on).
    bool SyncScreenSize() const { return syncScreenSize_; }
    void SetSyncScreenSize(bool value) { syncScreenSize_ = value; }

    const FrameStats& LastFrameStats() const { return stats_; }

  private:
    void Prepare(Scene& scene);
    void DrawPass(Canvas& pass);
    void DrawGraphic(Graphic& graphic, const detail::CanvasWalkState& state,
                     const GraphicBuildContext& context);
    void BeginTarget(TextureId target);
    void FlushBatch();

    Renderer& renderer_;
    Engine* engine_ = nullptr;
    int hookId_ = 0;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<TextLayouter> layouter_;
    std::uint64_t id_;
    bool syncScreenSize_ = true;

    // Per frame, kept for their capacity.
    std::vector<Canvas*> passes_;
    std::vector<Camera*> cameras_;
    std::vector<Vertex> batch_;
    TextureId batchTexture_ = kWhiteTexture;
    std::optional<RectInt> clip_;
    Vector2Int surface_;
    FrameStats stats_;
};

}  // namespace engine
