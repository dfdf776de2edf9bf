/*
 * Turns a sprite and a rectangle into coloured, textured triangles, and reports the sizes the
 * sprite asks of layout. The setters mark the graphic dirty only on a real change; OnPopulateMesh
 * later picks a builder by type. Simple draws one quad, Sliced and Tiled up to nine, and Filled a
 * cut quad or a fan of triangles. Positions are in canvas units with y up, while texture rows run
 * down, so the bottom edge has the larger v.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/scene/sprite.h"
#include "engine/ui/axis.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

// The sprite's texture coordinates of its bottom-left and top-right corners.
void SpriteUv(const Sprite* sprite, Vector2& bottomLeft, Vector2& topRight) {
    // Without a sprite the whole texture is used, which is the white one from MeshTexture.
    if (!sprite) {
        bottomLeft = {0, 1};
        topRight = {1, 0};
        return;
    }
    const Rect uv = sprite->UvRect();
    bottomLeft = {uv.x, uv.y + uv.height};
    topRight = {uv.x + uv.width, uv.y};
}

// Takes the texture coordinate from the point's place in the rectangle, so a cut shape shows its
// part of the sprite undistorted. A side of zero length uses 0 instead of dividing by it.
UiVertex At(Vector2 p, const Rect& rect, Vector2 uvBL, Vector2 uvTR, Color color) {
    const float tx = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    const float ty = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {
        {p.x, p.y, 0}, color, {uvBL.x + (uvTR.x - uvBL.x) * tx, uvBL.y + (uvTR.y - uvBL.y) * ty}};
}

// Where a ray from `c` (inside or on the edge of `rect`) leaves the rectangle.
Vector2 Exit(Vector2 c, float angle, const Rect& rect) {
    float dx = std::cos(angle), dy = std::sin(angle);
    // Exact axes, so that a ray along an edge runs to the corner instead of leaving at once.
    if (std::fabs(dx) < 1e-6f) dx = 0;
    if (std::fabs(dy) < 1e-6f) dy = 0;
    // Only the sides the ray heads towards are tested, and the nearest wins. From the centre of a
    // 100 by 50 rectangle at 45 degrees the top is reached before the right side, so a rectangle
    // starting at (0, 0) gives (75, 50).
    float t = std::numeric_limits<float>::infinity();
    if (dx > 0) t = std::min(t, (rect.XMax() - c.x) / dx);
    if (dx < 0) t = std::min(t, (rect.XMin() - c.x) / dx);
    if (dy > 0) t = std::min(t, (rect.YMax() - c.y) / dy);
    if (dy < 0) t = std::min(t, (rect.YMin() - c.y) / dy);
    if (!std::isfinite(t)) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

void UiImage::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("Sprite", sprite_);
    r.Field("Type", type_);
    r.Field("PreserveAspect", preserveAspect_);
    r.Field("FillCenter", fillCenter_);
    r.Field("FillMethod", fillMethod_);
    r.Field("FillAmount", fillAmount_);
    r.Field("FillClockwise", fillClockwise_);
    r.Field("FillOrigin", fillOrigin_);
    r.Field("PixelsPerUnitMultiplier", pixelsPerUnitMultiplier_);
}

void UiImage::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (sprite_ == sprite) return;
    sprite_ = std::move(sprite);
    // The sprite affects the layout sizes and the texture as well as the vertices.
    SetAllDirty();
}
void UiImage::SetType(ImageType type) {
    if (type_ == type) return;
    type_ = type;
    SetVerticesDirty();
}
void UiImage::SetPreserveAspect(bool value) {
    if (preserveAspect_ == value) return;
    preserveAspect_ = value;
    SetVerticesDirty();
}
void UiImage::SetFillCenter(bool value) {
    if (fillCenter_ == value) return;
    fillCenter_ = value;
    SetVerticesDirty();
}
void UiImage::SetFillMethod(ImageFillMethod method) {
    if (fillMethod_ == method) return;
    fillMethod_ = method;
    SetVerticesDirty();
}
void UiImage::SetFillAmount(float amount) {
    // Clamped before the comparison, so setting 1.5 on a full image changes nothing and causes no
    // rebuild.
    amount = Math::Clamp01(amount);
    if (fillAmount_ == amount) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}
void UiImage::SetFillClockwise(bool value) {
    if (fillClockwise_ == value) return;
    fillClockwise_ = value;
    SetVerticesDirty();
}
void UiImage::SetFillOrigin(int origin) {
    // Stored as given: AddFilled treats 1 as the far end and other values as the near one, and
    // AddRadial wraps the value into 0 to 3.
    if (fillOrigin_ == origin) return;
    fillOrigin_ = origin;
    SetVerticesDirty();
}
void UiImage::SetPixelsPerUnitMultiplier(float value) {
    // The floor keeps the value above zero, because the border and preferred sizes are divided by
    // it.
    value = std::max(0.01f, value);
    if (pixelsPerUnitMultiplier_ == value) return;
    pixelsPerUnitMultiplier_ = value;
    SetAllDirty();
}

// A sprite of 200 pixels per unit on a canvas with reference 100 gives 2, so 64 sprite pixels
// cover 32 canvas units. Without a sprite or a canvas, 100 stands in for the value it would
// supply.
float UiImage::PixelsPerUnit() const {
    const float spritePpu = sprite_ ? sprite_->PixelsPerUnit() : 100;
    float reference = 100;
    if (Canvas* canvas = GetCanvas()) reference = canvas->RootCanvas()->ReferencePixelsPerUnit();
    return spritePpu / reference;
}

void UiImage::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!sprite_ || !rt) return;
    const Vector2 size = sprite_->Size() / PixelsPerUnit();
    // With the anchors together, the size delta is the size itself and does not depend on the
    // parent.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(size);
    SetAllDirty();
}

float UiImage::MinWidth() const {
    // Only the types that keep their border at a fixed size have a minimum: the two borders with
    // no middle. Borders of 10 and 10 pixels at 2 pixels per unit need 10 units.
    if (!sprite_ || (type_ != ImageType::Sliced && type_ != ImageType::Tiled)) return 0;
    const Vector4 b = sprite_->Border();
    return (b.x + b.z) / (PixelsPerUnit() * pixelsPerUnitMultiplier_);
}
float UiImage::MinHeight() const {
    if (!sprite_ || (type_ != ImageType::Sliced && type_ != ImageType::Tiled)) return 0;
    const Vector4 b = sprite_->Border();
    return (b.y + b.w) / (PixelsPerUnit() * pixelsPerUnitMultiplier_);
}
float UiImage::PreferredWidth() const {
    if (!sprite_) return 0;
    float ppu = PixelsPerUnit();
    // The multiplier counts only for the types whose mesh uses it.
    if (type_ == ImageType::Sliced || type_ == ImageType::Tiled) ppu *= pixelsPerUnitMultiplier_;
    return sprite_->Size().x / ppu;
}
float UiImage::PreferredHeight() const {
    if (!sprite_) return 0;
    float ppu = PixelsPerUnit();
    if (type_ == ImageType::Sliced || type_ == ImageType::Tiled) ppu *= pixelsPerUnitMultiplier_;
    return sprite_->Size().y / ppu;
}

TextureId UiImage::MeshTexture(const GraphicBuildContext& context) const {
    // White leaves the vertex colour unchanged, so an image without a sprite shows as a plain
    // coloured rectangle.
    if (!sprite_ || !context.renderer) return kWhiteTexture;
    return sprite_->Texture(*context.renderer);
}

Rect UiImage::DrawingRect(const Rect& rect) const {
    if (!preserveAspect_ || !sprite_) return rect;
    const Vector2 size = sprite_->Size();
    // An empty sprite or rectangle has no usable ratio and would lead to a division by zero.
    if (size.x <= 0 || size.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    const RectTransform* rt = GetRectTransform();
    const Vector2 pivot = rt ? rt->Pivot() : Vector2(0.5f, 0.5f);
    const float spriteRatio = size.x / size.y;
    Rect r = rect;
    // Shrink the longer side around the pivot.
    if (spriteRatio > rect.width / rect.height) {
        // A 200 by 100 sprite in a 100 by 100 rectangle has ratio 2 against 1, so the height
        // becomes 50. With pivot 0.5 half of the spare 50 goes below it.
        const float h = rect.width / spriteRatio;
        r.y += (rect.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = rect.height * spriteRatio;
        r.x += (rect.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void UiImage::OnPopulateMesh(std::vector<UiVertex>& vertices, std::vector<MeshRun>&,
                             const GraphicBuildContext& context) {
    const RectTransform* rt = GetRectTransform();
    const Rect rect = rt ? rt->GetRect() : Rect();
    switch (type_) {
        case ImageType::Sliced:
        case ImageType::Tiled: {
            const float spritePpu = sprite_ ? sprite_->PixelsPerUnit() : 100;
            // The same ratio as PixelsPerUnit(), but with the reference density of the canvas
            // build in progress.
            const float ppu = spritePpu / context.referencePixelsPerUnit * pixelsPerUnitMultiplier_;
            AddSliced(vertices, rect, ppu);
            break;
        }
        case ImageType::Filled:
            AddFilled(vertices, DrawingRect(rect));
            break;
        case ImageType::Simple:
        default:
            AddSimple(vertices, DrawingRect(rect));
            break;
    }
}

void UiImage::AddSimple(std::vector<UiVertex>& vertices, const Rect& rect) const {
    Vector2 uvBL, uvTR;
    SpriteUv(sprite_.get(), uvBL, uvTR);
    AddQuad(vertices, rect.Min(), rect.Max(), uvBL, uvTR, Color());
}

void UiImage::AddSliced(std::vector<UiVertex>& vertices, const Rect& rect,
                        float pixelsPerUnit) const {
    // Without a border there is nothing to keep at a fixed size, so the sprite is stretched whole.
    // The negated test also catches a NaN density.
    if (!sprite_ || !sprite_->HasBorder() || !(pixelsPerUnit > 0)) {
        AddSimple(vertices, rect);
        return;
    }
    const Vector4 px = sprite_->Border();  // left, bottom, right, top
    // The border is kept twice: px in sprite pixels for the texture cuts, b in canvas units for
    // the positions. Shrinking changes only b, so a squeezed border is scaled down and not
    // cropped.
    Vector4 b = px * (1.0f / pixelsPerUnit);
    // A rectangle smaller than its two borders shrinks them in proportion.
    if (b.x + b.z > rect.width && b.x + b.z > 0) {
        // Borders of 30 and 10 in a width of 20 scale by 0.5 to 15 and 5, which leaves a middle
        // column of no width.
        const float s = std::max(0.0f, rect.width) / (b.x + b.z);
        b.x *= s;
        b.z *= s;
    }
    if (b.y + b.w > rect.height && b.y + b.w > 0) {
        const float s = std::max(0.0f, rect.height) / (b.y + b.w);
        b.y *= s;
        b.w *= s;
    }
    const float tw = static_cast<float>(std::max(1, sprite_->GetImageTexture()->Width()));
    const float th = static_cast<float>(std::max(1, sprite_->GetImageTexture()->Height()));
    const Rect uv = sprite_->UvRect();
    // Four cut lines on each axis bound the nine cells; the positions and texture cuts at the same
    // index belong together.
    const std::array<float, 4> xs{rect.XMin(), rect.XMin() + b.x, rect.XMax() - b.z, rect.XMax()};
    const std::array<float, 4> ys{rect.YMin(), rect.YMin() + b.y, rect.YMax() - b.w, rect.YMax()};
    const std::array<float, 4> us{uv.x, uv.x + px.x / tw, uv.x + uv.width - px.z / tw,
                                  uv.x + uv.width};
    // Bottom to top; texture rows run top to bottom.
    const std::array<float, 4> vs{uv.y + uv.height, uv.y + uv.height - px.y / th, uv.y + px.w / th,
                                  uv.y};
    // Inside this class the plain name Color finds the inherited method, so the type needs its
    // namespace.
    const engine::Color color = Graphic::Color();
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (!fillCenter_ && i == 1 && j == 1) continue;
            // Drops cells with no area, from a missing border side or a squeezed middle.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            AddQuad(vertices, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                    {us[i + 1], vs[j + 1]}, color);
        }
    }
}

// Linear fills cut one quad along an axis, moving the position and the texture coordinate by the
// same fraction, so the sprite is revealed and not squashed. Radial fills go to AddRadial only for
// amounts strictly between 0 and 1.
void UiImage::AddFilled(std::vector<UiVertex>& vertices, const Rect& rect) const {
    if (fillAmount_ <= 0) return;
    if (fillMethod_ != ImageFillMethod::Horizontal && fillMethod_ != ImageFillMethod::Vertical) {
        if (fillAmount_ >= 1) {
            AddSimple(vertices, rect);
        } else {
            AddRadial(vertices, rect);
        }
        return;
    }
    Vector2 uvBL, uvTR;
    SpriteUv(sprite_.get(), uvBL, uvTR);
    Vector2 min = rect.Min(), max = rect.Max();
    const float a = fillAmount_;
    const int axis = fillMethod_ == ImageFillMethod::Horizontal ? 0 : 1;
    const float length = AxisAt(rect.Size(), axis);
    // Negative for vertical fills, since v falls towards the top; the sums below work with either
    // sign.
    const float uvLength = AxisAt(uvTR, axis) - AxisAt(uvBL, axis);
    if (fillOrigin_ == 1) {
        // Origin 1 keeps the far edge and moves the near one: a width of 200 at 0.25 leaves the
        // last 50 units.
        AxisMut(min, axis) = AxisAt(max, axis) - length * a;
        AxisMut(uvBL, axis) = AxisAt(uvTR, axis) - uvLength * a;
    } else {
        AxisMut(max, axis) = AxisAt(min, axis) + length * a;
        AxisMut(uvTR, axis) = AxisAt(uvBL, axis) + uvLength * a;
    }
    AddQuad(vertices, min, max, uvBL, uvTR, Graphic::Color());
}

// Builds a fan of triangles around c. The wedge's outline bends only at rectangle corners, so the
// angles of its two edges and of the corners between them are collected, sorted and joined pair by
// pair. Angles are in radians, counter-clockwise from the right.
void UiImage::AddRadial(std::vector<UiVertex>& vertices, const Rect& rect) const {
    constexpr float kPi = Math::PI;
    const Vector2 lo = rect.Min(), hi = rect.Max(), mid = rect.Center();
    // The fan's centre and the direction pointing into the rectangle from it.
    Vector2 c = mid;
    float inward = 0, sweep = 2 * kPi;
    // The second modulo brings negative origins into range: -1 becomes 3.
    const int origin = ((fillOrigin_ % 4) + 4) % 4;
    float start = 0;
    if (fillMethod_ == ImageFillMethod::Radial90) {
        // Each corner pairs with the kInward entry of the same index, the diagonal into the
        // rectangle in units of pi.
        static const Vector2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        c = {kCorners[origin].x ? hi.x : lo.x, kCorners[origin].y ? hi.y : lo.y};
        static const float kInward[4] = {0.25f, -0.25f, -0.75f, 0.75f};
        inward = kInward[origin] * kPi;
        sweep = kPi / 2;
        // Starts at the edge from which the sweep crosses the rectangle: bottom left clockwise
        // starts straight up and ends pointing right.
        start = fillClockwise_ ? inward + kPi / 4 : inward - kPi / 4;
    } else if (fillMethod_ == ImageFillMethod::Radial180) {
        static const Vector2 kEdges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        c = {lo.x + kEdges[origin].x * rect.width, lo.y + kEdges[origin].y * rect.height};
        static const float kInward[4] = {0.5f, 0, -0.5f, 1};
        inward = kInward[origin] * kPi;
        sweep = kPi;
        // From the bottom edge clockwise, this starts pointing left and sweeps over the top to the
        // right.
        start = fillClockwise_ ? inward + kPi / 2 : inward - kPi / 2;
    } else {
        static const float kStart[4] = {-0.5f, 0, 0.5f, 1};  // bottom, right, top, left
        start = kStart[origin] * kPi;
    }
    const float dir = fillClockwise_ ? -1.0f : 1.0f;
    const float extent = sweep * fillAmount_;

    // Boundary points of the wedge: its two edges and every corner strictly inside it.
    std::array<float, 6> steps{};
    int n = 0;
    steps[n++] = 0;
    const Vector2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
    for (const Vector2& corner : corners) {
        const Vector2 d = corner - c;
        // A corner that is the fan's own centre has no direction.
        if (d.SqrMagnitude() < 1e-12f) continue;
        float progress = (std::atan2(d.y, d.x) - start) * dir;
        // The angle travelled from start in the fill direction, brought into 0 to 2 pi. On a
        // square filled clockwise from the bottom, the top-left corner gives -5/4 pi, which
        // becomes 3/4 pi, so it joins the outline once the amount passes 0.375.
        progress = std::fmod(progress, 2 * kPi);
        if (progress < 0) progress += 2 * kPi;
        // The margins leave out corners lying on the wedge's two edges, which would add triangles
        // of no area.
        if (progress > 1e-5f && progress < extent - 1e-5f) steps[n++] = progress;
    }
    steps[n++] = extent;
    // At most six entries: an insertion sort.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && steps[j - 1] > steps[j]; --j) std::swap(steps[j - 1], steps[j]);

    Vector2 uvBL, uvTR;
    SpriteUv(sprite_.get(), uvBL, uvTR);
    const engine::Color color = Graphic::Color();
    const UiVertex centre = At(c, rect, uvBL, uvTR, color);
    Vector2 previous = Exit(c, start, rect);
    for (int i = 1; i < n; ++i) {
        const Vector2 next = Exit(c, start + dir * steps[i], rect);
        // Keep triangles counter-clockwise; the renderer does not cull, but modifiers may care.
        if (dir < 0) {
            vertices.push_back(centre);
            vertices.push_back(At(next, rect, uvBL, uvTR, color));
            vertices.push_back(At(previous, rect, uvBL, uvTR, color));
        } else {
            vertices.push_back(centre);
            vertices.push_back(At(previous, rect, uvBL, uvTR, color));
            vertices.push_back(At(next, rect, uvBL, uvTR, color));
        }
        previous = next;
    }
}

}  // namespace engine
