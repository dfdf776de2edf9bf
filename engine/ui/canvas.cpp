/*
 * Decides which surface, pass and sorting order a canvas belongs to, and fits root canvases to
 * their surface. The answers come from walking up the parent nodes on each call, so nothing has to
 * be refreshed when nodes move. Enabled canvases are kept in a shared list, and UpdateRootRect,
 * run each Update and after changes of scale or camera, keeps the root rectangle matched to the
 * surface.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/render_texture.h"

namespace engine {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

Canvas* AsCanvas(Component* c) {
    auto* e = dynamic_cast<CanvasElement*>(c);
    return e && e->ElementKind() == CanvasElement::Kind::Canvas ? static_cast<Canvas*>(e) : nullptr;
}

// The canvas on `node`, enabled or not: a disabled canvas still owns its subtree (it hides it).
Canvas* CanvasOn(const Node* node) {
    for (const auto& c : node->Components())
        if (Canvas* canvas = AsCanvas(c.get())) return canvas;
    return nullptr;
}

int Depth(const Node* n) {
    int d = 0;
    for (; n->Parent(); n = n->Parent()) ++d;
    return d;
}
}  // namespace

void Canvas::Reflect(Reflector& r) {
    CanvasElement::Reflect(r);
    r.Field("SortingOrder", sortingOrder_);
    r.Field("OverrideSorting", overrideSorting_);
    r.Field("WorldCamera", worldCamera_);
}

void Canvas::SetSortingOrder(int order) {
    if (sortingOrder_ == order) return;
    sortingOrder_ = order;
    Engine::MarkDirty();
}

void Canvas::SetOverrideSorting(bool value) {
    if (overrideSorting_ == value) return;
    overrideSorting_ = value;
    Engine::MarkDirty();
}

Camera* Canvas::WorldCamera() const {
    return worldCamera_.Get();
}

void Canvas::SetWorldCamera(Camera* camera) {
    if (worldCamera_ == camera) return;
    worldCamera_ = camera;
    Engine::MarkDirty();
    // The new camera may bring a surface of another size, so the rectangle is refitted at once
    // instead of at the next Update.
    UpdateRootRect();
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negation so that NaN falls back to 1 too, along with zero and negatives;
    // UpdateRootRect divides by this factor.
    if (!(factor > 0)) factor = 1;
    if (scaleFactor_ == factor) return;
    scaleFactor_ = factor;
    Engine::MarkDirty();
    UpdateRootRect();
}

void Canvas::SetReferencePixelsPerUnit(float value) {
    if (!(value > 0)) value = 100;
    if (referencePixelsPerUnit_ == value) return;
    referencePixelsPerUnit_ = value;
    Engine::MarkDirty();
}

bool Canvas::IsRootCanvas() const {
    for (const Node* n = GetNode() ? GetNode()->Parent() : nullptr; n; n = n->Parent())
        if (CanvasOn(n)) return false;
    return true;
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // No early exit: each canvas found higher up replaces the last, so the topmost one wins.
    for (const Node* n = GetNode() ? GetNode()->Parent() : nullptr; n; n = n->Parent())
        if (Canvas* canvas = CanvasOn(n)) root = canvas;
    return root;
}

bool Canvas::IsDrawRoot() const {
    return overrideSorting_ || IsRootCanvas();
}

Canvas* Canvas::DrawRoot() const {
    if (overrideSorting_) return const_cast<Canvas*>(this);
    // Hands the question to the nearest canvas above, which may override sorting itself. If A
    // holds B and B holds C, and only B overrides with order 10, C is drawn in B's pass and its
    // effective order is 10.
    for (const Node* n = GetNode() ? GetNode()->Parent() : nullptr; n; n = n->Parent())
        if (Canvas* canvas = CanvasOn(n)) return canvas->DrawRoot();
    return const_cast<Canvas*>(this);
}

int Canvas::EffectiveSortingOrder() const {
    return DrawRoot()->sortingOrder_;
}

Camera* Canvas::TargetCamera() const {
    // Only the root's camera counts; one set on a nested canvas has no effect here.
    const Canvas* root = RootCanvas();
    Camera* camera = root->worldCamera_.Get();
    return camera && camera->TargetTexture() ? camera : nullptr;
}

Vector2Int Canvas::SurfaceSize() const {
    if (Camera* camera = TargetCamera()) {
        RenderTexture* texture = camera->TargetTexture();
        return {texture->Width(), texture->Height()};
    }
    return {Screen::Width(), Screen::Height()};
}

void Canvas::UpdateRootRect() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !IsActiveAndEnabled() || !IsRootCanvas()) return;
    const Vector2Int surface = SurfaceSize();
    // A surface without area would give an empty rectangle, so the last good size stays.
    if (surface.x <= 0 || surface.y <= 0) return;
    const float s = scaleFactor_;
    // On a 1920x1080 surface with s = 2 the rectangle becomes 960x540 units, and the scale set
    // below brings it back to 1920x1080 pixels.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, surface.x / s);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, surface.y / s);
    if (rt->LocalRotation() != Quaternion::Identity()) rt->SetLocalRotation(Quaternion::Identity());
    // Undo any scale of the parents, so that one canvas unit is `s` pixels.
    Vector3 parentScale = Vector3::One();
    if (Transform* p = rt->Parent()) parentScale = p->LossyScale();
    // A parent scale of 0 cannot be undone, so the division is skipped. With s = 2 under a parent
    // scaled by 0.5, the local scale becomes 4.
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    rt->SetLocalScale({divide(s, parentScale.x), divide(s, parentScale.y), 1});
    const Vector2 pivot = rt->Pivot();
    // The position set is that of the pivot, so a pivot of (0.5, 0.5) goes to the middle of the
    // surface and the bottom-left corner lands on the origin.
    const Vector3 world(pivot.x * surface.x, pivot.y * surface.y, 0);
    if (!(rt->Position() == world)) rt->SetPosition(world);
}

Canvas* Canvas::Nearest(const Node* node) {
    // Unlike the root and nesting checks, this passes over disabled canvases and goes on upwards.
    for (const Node* n = node; n; n = n->Parent())
        if (Canvas* canvas = CanvasOn(n); canvas && canvas->Enabled()) return canvas;
    return nullptr;
}

const std::vector<Canvas*>& Canvas::ActiveCanvases() {
    return Registry();
}

bool Canvas::HierarchyBefore(const Node* a, const Node* b) {
    if (a == b) return false;
    // Both nodes must be non-null. The deeper one is first raised to the other's level, so that
    // the two can then climb in step.
    int da = Depth(a), db = Depth(b);
    // An ancestor comes before its descendants.
    while (da > db) {
        a = a->Parent();
        --da;
        if (a == b) return false;
    }
    while (db > da) {
        b = b->Parent();
        --db;
        if (a == b) return true;
    }
    // Ends with two siblings, or with two roots, whose parents are both null.
    while (a->Parent() != b->Parent()) {
        a = a->Parent();
        b = b->Parent();
    }
    if (!a->Parent()) {
        // Two roots: scene order, then whichever scene is older.
        if (a->GetScene() && a->GetScene() == b->GetScene())
            return a->SiblingIndex() < b->SiblingIndex();
        return a->InstanceId() < b->InstanceId();
    }
    return a->SiblingIndex() < b->SiblingIndex();
}

void Canvas::OnEnable() {
    Registry().push_back(this);
    // The scaler goes first so that the rectangle is sized with its factor. The call after it is
    // still needed, as an unchanged factor refits nothing.
    if (auto* scaler = GetComponent<CanvasScaler>()) scaler->Handle();
    UpdateRootRect();
    Engine::MarkDirty();
}

void Canvas::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    Engine::MarkDirty();
}

}  // namespace engine
