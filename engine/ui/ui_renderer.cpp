/*
 * Turns the canvases of a scene into batched draw calls. Prepare settles sizes and layout and
 * fills the sorted pass and camera lists; RenderFrame then opens each target with BeginTarget, and
 * DrawPass walks a canvas and hands its graphics to DrawGraphic, which appends vertices to one
 * shared batch. The batch is drawn with whatever target, clip and texture are current when it is
 * flushed, so FlushBatch has to run before any of the three changes.
 */
#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/canvas_walker.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/render_texture.h"

namespace engine {

namespace {
std::uint64_t g_nextId = 1;

// Converts a y-up world rectangle to y-down pixels. Edges are rounded rather than the size, so
// rectangles that share an edge still meet. On a surface 100 high, y from 10 to 30.4 becomes 70 to
// 90, a height of 20.
RectInt ToPixels(const Rect& world, int surfaceHeight) {
    const int x0 = static_cast<int>(std::lround(world.XMin()));
    const int x1 = static_cast<int>(std::lround(world.XMax()));
    const int y0 = static_cast<int>(std::lround(surfaceHeight - world.YMax()));
    const int y1 = static_cast<int>(std::lround(surfaceHeight - world.YMin()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

UiRenderer::UiRenderer(Renderer& renderer)
    : renderer_(renderer),
      atlas_(std::make_unique<GlyphAtlas>(renderer)),
      layouter_(std::make_unique<TextLayouter>(*atlas_)),
      id_(g_nextId++) {}

// The hook captures this, so the destructor has to remove it, and the engine must outlive this
// object. The scene is fetched anew each frame, so a scene change is picked up.
UiRenderer::UiRenderer(Engine& engine, Renderer& renderer) : UiRenderer(renderer) {
    engine_ = &engine;
    hookId_ = engine.AddPhaseHook(FramePhase::Render, [this] { RenderFrame(engine_->GetScene()); });
    Engine::MarkDirty();
}

UiRenderer::~UiRenderer() {
    if (engine_) engine_->RemovePhaseHook(hookId_);
}

// The order matters: the screen size feeds the scalers, the scalers feed the root rectangles, and
// the pending layout passes work inside those rectangles.
void UiRenderer::Prepare(Scene& scene) {
    if (syncScreenSize_) {
        const Vector2Int size = renderer_.ScreenSize();
        // An empty size is ignored, which keeps the last usable screen size.
        if (size.x > 0 && size.y > 0 && (size.x != Screen::Width() || size.y != Screen::Height()))
            Screen::SetSize(size.x, size.y);
    }
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        if (canvas->GetScene() != &scene || !canvas->IsRootCanvas()) continue;
        if (auto* scaler = canvas->GetComponent<CanvasScaler>()) scaler->Handle();
        canvas->UpdateRootRect();
    }
    LayoutHooks::ProcessPending();

    passes_.clear();
    for (Canvas* canvas : Canvas::ActiveCanvases())
        if (canvas->GetScene() == &scene && canvas->IsDrawRoot()) passes_.push_back(canvas);
    std::sort(passes_.begin(), passes_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        // Breaks ties by hierarchy, because std::sort does not keep the order of equal elements.
        return Canvas::HierarchyBefore(a->GetNode(), b->GetNode());
    });

    cameras_.clear();
    for (Camera* camera : Camera::AllCameras())
        if (camera->GetScene() == &scene) cameras_.push_back(camera);
    std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        if (a->Depth() != b->Depth()) return a->Depth() < b->Depth();
        return Canvas::HierarchyBefore(a->GetNode(), b->GetNode());
    });
}

void UiRenderer::RenderFrame(Scene& scene) {
    stats_ = FrameStats{};
    Prepare(scene);

    // The main camera: the first screen camera in hierarchy order.
    const Camera* main = nullptr;
    // The list is sorted by depth, so the whole of it is searched for the camera that comes first
    // in the hierarchy.
    for (const Camera* camera : cameras_)
        if (!camera->TargetTexture() &&
            (!main || Canvas::HierarchyBefore(camera->GetNode(), main->GetNode())))
            main = camera;
    renderer_.BeginFrame(main ? main->BackgroundColor() : Color::Black());

    // Textures are drawn before the screen, so screen graphics that show them get this frame's
    // content.
    for (Camera* camera : cameras_) {
        RenderTexture* texture = camera->TargetTexture();
        if (!texture) continue;
        BeginTarget(texture->TextureOn(renderer_));
        renderer_.Clear(camera->BackgroundColor());
        for (Canvas* pass : passes_)
            if (pass->RootCanvas()->WorldCamera() == camera) DrawPass(*pass);
        // The last quads are still in the batch here and must reach the texture before it is
        // reported as drawn.
        FlushBatch();
        texture->NotifyDrawn();
    }

    BeginTarget(kScreenTarget);
    for (Canvas* pass : passes_)
        if (!pass->TargetCamera()) DrawPass(*pass);
    FlushBatch();
    renderer_.Present();
}

// Quads left in the batch belong to the old target, so they go out first. The renderer's clip and
// its copy in clip_ are reset together, since DrawGraphic compares against the copy. The surface
// size is read after the switch, as culling and the y flip depend on it.
void UiRenderer::BeginTarget(TextureId target) {
    FlushBatch();
    if (renderer_.RenderTarget() != target) renderer_.SetRenderTarget(target);
    renderer_.SetClipRect(std::nullopt);
    clip_.reset();
    surface_ = renderer_.OutputSize();
}

void UiRenderer::DrawPass(Canvas& pass) {
    ++stats_.passes;
    const Canvas* root = pass.RootCanvas();
    GraphicBuildContext context;
    context.renderer = &renderer_;
    context.layouter = layouter_.get();
    context.id = id_;
    // Scale comes from the root canvas, so nested canvases drawn as their own pass build meshes at
    // the same scale.
    context.scaleFactor = root->ScaleFactor();
    context.referencePixelsPerUnit = root->ReferencePixelsPerUnit();
    detail::WalkCanvas(pass, true,
                       [&](Graphic& g, const detail::CanvasWalkState& state, bool draw) {
                           if (draw) DrawGraphic(g, state, context);
                       });
}

void UiRenderer::DrawGraphic(Graphic& graphic, const detail::CanvasWalkState& state,
                             const GraphicBuildContext& context) {
    // UpdateMesh may keep the cached mesh, so a rebuild is detected by comparing the build count
    // before and after.
    const std::uint64_t builds = graphic.MeshBuildCount();
    graphic.UpdateMesh(context);
    if (graphic.MeshBuildCount() != builds) ++stats_.meshBuilds;
    const std::vector<UiVertex>& vertices = graphic.Vertices();
    if (vertices.empty() || graphic.MeshTransparent()) return;

    const Matrix4x4& m = graphic.GetNode()->GetTransform().LocalToWorldMatrix();
    // The 2D part of the matrix: x' = a*x + b*y + tx and y' = c*x + d*y + ty.
    const float a = m.At(0, 0), b = m.At(0, 1), tx = m.At(0, 3);
    const float c = m.At(1, 0), d = m.At(1, 1), ty = m.At(1, 3);
    const float height = static_cast<float>(surface_.y);

    // Skip what cannot be seen: the mesh bounds against the surface and the clip.
    const Rect& local = graphic.MeshBounds();
    Vector2 lo(0, 0), hi(0, 0);
    // All four corners are transformed, since under rotation or mirroring any of them can end up
    // as an extreme.
    const Vector2 corners[4] = {
        local.Min(), {local.XMin(), local.YMax()}, local.Max(), {local.XMax(), local.YMin()}};
    for (int i = 0; i < 4; ++i) {
        const Vector2 p(a * corners[i].x + b * corners[i].y + tx,
                        c * corners[i].x + d * corners[i].y + ty);
        lo = i ? Vector2::Min(lo, p) : p;
        hi = i ? Vector2::Max(hi, p) : p;
    }
    Rect visible(0, 0, static_cast<float>(surface_.x), height);
    if (state.clipped) visible = detail::Intersect(visible, state.clip);
    // Written as a negated test so that NaN bounds are culled as well. Merely touching an edge is
    // not visible: on a surface 800 wide, a mesh starting at x = 800 is skipped.
    if (!(hi.x > visible.XMin() && lo.x < visible.XMax() && hi.y > visible.YMin() &&
          lo.y < visible.YMax())) {
        ++stats_.culled;
        return;
    }
    ++stats_.graphics;

    std::optional<RectInt> clip;
    if (state.clipped) clip = ToPixels(state.clip, surface_.y);
    // Compared in whole pixels, so clips that round to the same rectangle do not split the batch.
    if (clip != clip_) {
        FlushBatch();
        renderer_.SetClipRect(clip);
        clip_ = clip;
    }

    const Color tint = graphic.MaterialColor();
    if (!(tint.a > 0)) return;
    const float alpha = tint.a * state.alpha;
    // Runs carry only a count and take their vertices one after another, so this index continues
    // across runs.
    std::size_t next = 0;
    for (const MeshRun& run : graphic.Runs()) {
        if (run.vertexCount <= 0) continue;
        if (run.texture != batchTexture_) {
            // Flushed before batchTexture_ changes, because FlushBatch draws with that texture.
            FlushBatch();
            batchTexture_ = run.texture;
        }
        const std::size_t start = batch_.size();
        batch_.resize(start + run.vertexCount);
        // Taken after the resize, which may move the buffer.
        Vertex* out = batch_.data() + start;
        for (int i = 0; i < run.vertexCount; ++i, ++next) {
            const UiVertex& v = vertices[next];
            const float x = v.position.x, y = v.position.y;
            out[i] = Vertex{a * x + b * y + tx,
                            height - (c * x + d * y + ty),
                            v.color.r * tint.r,
                            v.color.g * tint.g,
                            v.color.b * tint.b,
                            v.color.a * alpha,
                            v.uv0.x,
                            v.uv0.y};
        }
    }
}

// Does nothing on an empty batch, so callers can flush before any state change without a check.
// Clearing keeps the capacity for the next batch.
void UiRenderer::FlushBatch() {
    if (batch_.empty()) return;
    renderer_.DrawGeometry(batchTexture_, batch_);
    ++stats_.drawCalls;
    stats_.vertices += static_cast<int>(batch_.size());
    batch_.clear();
}

}  // namespace engine
