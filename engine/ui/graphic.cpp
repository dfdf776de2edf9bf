/*
 * Holds a graphic's colour, material and cached mesh, and rebuilds that mesh when its inputs
 * change. Setters raise a dirty flag and request a frame; the building waits for UpdateMesh, which
 * compares the flag, the rectangle and the build context with those of the last build. A rebuild
 * lets OnPopulateMesh fill the vertices, passes them through the node's mesh modifiers, then
 * reconciles the texture runs and recomputes bounds and transparency.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/scene/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_element.h"

namespace engine {
Graphic::Graphic() = default;
Graphic::~Graphic() = default;

void Graphic::Reflect(Reflector& r) {
    CanvasElement::Reflect(r);
    r.Field("Color", color_);
    r.Field("RaycastTarget", raycastTarget_);
    r.Field("Material", material_);
    // Loading writes the fields behind the setters' backs.
    verticesDirty_ = true;
}

void Graphic::SetColor(engine::Color color) {
    if (color_.Exact(color)) return;
    color_ = color;
    SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<engine::Material> material) {
    if (material_ == material) return;
    material_ = std::move(material);
    SetMaterialDirty();
}

engine::Color Graphic::MaterialColor() const {
    return material_ ? material_->Color() : engine::Color::White();
}

void Graphic::SetVerticesDirty() {
    verticesDirty_ = true;
    Engine::MarkDirty();
}

void Graphic::SetMaterialDirty() {
    Engine::MarkDirty();
}

void Graphic::SetLayoutDirty() {
    if (RectTransform* rt = GetRectTransform()) LayoutHooks::MarkLayoutForRebuild(*rt);
}

void Graphic::SetAllDirty() {
    SetVerticesDirty();
    SetLayoutDirty();
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::Nearest(GetNode());
}

void Graphic::UpdateMesh() {
    GraphicBuildContext context;
    if (Canvas* canvas = GetCanvas()) {
        Canvas* root = canvas->RootCanvas();
        // Scale and pixels per unit come from the root canvas even when the nearest one is nested.
        // Without a canvas the context keeps its defaults, 1 and 100.
        context.scaleFactor = root->ScaleFactor();
        context.referencePixelsPerUnit = root->ReferencePixelsPerUnit();
    }
    UpdateMesh(context);
}

void Graphic::UpdateMesh(const GraphicBuildContext& context) {
    const RectTransform* rt = GetRectTransform();
    const Rect rect = rt ? rt->GetRect() : Rect();
    const bool sameContext = context.id == builtFor_.id && context.renderer == builtFor_.renderer &&
                             context.layouter == builtFor_.layouter &&
                             context.scaleFactor == builtFor_.scaleFactor &&
                             context.referencePixelsPerUnit == builtFor_.referencePixelsPerUnit;
    // Moving the node without changing its local rectangle keeps the cached mesh.
    if (!verticesDirty_ && sameContext && rect == builtRect_ && !NeedsRebuild(context)) return;

    // Stored before building because the default OnPopulateMesh reads builtRect_. Clearing the
    // flag beforehand also means that a request raised during the build survives to the next call.
    builtRect_ = rect;
    builtFor_ = context;
    verticesDirty_ = false;
    ++buildCount_;
    vertices_.clear();
    runs_.clear();
    OnPopulateMesh(vertices_, runs_, context);
    if (Node* node = GetNode()) {
        // Modifiers run in component order, each working on the output of the one before.
        for (const auto& c : node->Components()) {
            auto* modifier = dynamic_cast<IMeshModifier*>(c.get());
            if (modifier && c->IsActiveAndEnabled()) modifier->ModifyMesh(vertices_);
        }
    }
    const int count = static_cast<int>(vertices_.size());
    int runTotal = 0;
    // Run lengths must add up to the vertex count. Two runs of 6 stay valid if a modifier just
    // recolours, but if it doubles the mesh to 24 vertices they collapse into one run of 24.
    for (const MeshRun& run : runs_) runTotal += run.vertexCount;
    if (runs_.empty()) {
        runs_.push_back({MeshTexture(context), count});
    } else if (runTotal != count) {
        // A modifier added or removed vertices: the runs no longer line up, one texture wins.
        const TextureId first = runs_.front().texture;
        runs_.assign(1, {first, count});
    }
    // Stays true for an empty mesh; a single vertex with alpha above 0 clears it.
    meshTransparent_ = true;
    if (vertices_.empty()) {
        meshBounds_ = Rect();
    } else {
        // Seeded from the first vertex, since starting at zero would stretch the bounds to the
        // origin.
        Vector2 lo = vertices_[0].position.XY(), hi = lo;
        for (const UiVertex& v : vertices_) {
            lo = Vector2::Min(lo, v.position.XY());
            hi = Vector2::Max(hi, v.position.XY());
            if (v.color.a > 0) meshTransparent_ = false;
        }
        meshBounds_ = Rect::MinMax(lo, hi);
    }
}

void Graphic::OnPopulateMesh(std::vector<UiVertex>& vertices, std::vector<MeshRun>&,
                             const GraphicBuildContext&) {
    const Rect r = builtRect_;
    // The v coordinate is 1 at the bottom edge and 0 at the top, opposite to the y axis.
    AddQuad(vertices, r.Min(), r.Max(), {0, 1}, {1, 0}, color_);
}

TextureId Graphic::MeshTexture(const GraphicBuildContext&) const {
    return kWhiteTexture;
}

void Graphic::AddQuad(std::vector<UiVertex>& vertices, Vector2 min, Vector2 max,
                      Vector2 uvBottomLeft, Vector2 uvTopRight, engine::Color color) {
    const UiVertex bl{{min.x, min.y, 0}, color, uvBottomLeft};
    const UiVertex tl{{min.x, max.y, 0}, color, {uvBottomLeft.x, uvTopRight.y}};
    const UiVertex tr{{max.x, max.y, 0}, color, uvTopRight};
    const UiVertex br{{max.x, min.y, 0}, color, {uvTopRight.x, uvBottomLeft.y}};
    vertices.insert(vertices.end(), {bl, tl, tr, tr, br, bl});
}

bool Graphic::Raycast(Vector2 screen) const {
    const RectTransform* rt = GetRectTransform();
    // A graphic without a rectangle is never hit.
    return rt && rt->ContainsScreenPoint(screen);
}

void Graphic::OnEnable() {
    SetAllDirty();
}

void Graphic::OnDisable() {
    // The mesh stays cached, but a new frame is needed to show the graphic gone, and OnEnable
    // marks it for rebuilding anyway.
    Engine::MarkDirty();
    SetLayoutDirty();
}

}  // namespace engine
