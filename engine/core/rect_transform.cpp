/*
 * Derives a rectangle's size and local position from its anchors, pivot, anchored position and
 * size delta. Nothing derived is stored here: Size and LocalPosition ask ParentRect each time,
 * which climbs through the parents that have rectangles. Setters change the stored values and then
 * call Changed. The corner and screen-point methods put the derived rectangle through the
 * local-to-world matrix.
 */
#include "engine/core/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace engine {

namespace {
inline bool Same(Vector2 a, Vector2 b) {
    return a.Exact(b);
}
}  // namespace

void RectTransform::RectChanged() {
    Changed();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (Same(anchorMin_, v)) return;
    anchorMin_ = v;
    RectChanged();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (Same(anchorMax_, v)) return;
    anchorMax_ = v;
    RectChanged();
}
void RectTransform::SetPivot(Vector2 v) {
    if (Same(pivot_, v)) return;
    pivot_ = v;
    RectChanged();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (Same(anchoredPosition_, v)) return;
    anchoredPosition_ = v;
    Changed();
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    if (Same(anchoredPosition_, v.XY()) && z_ == v.z) return;
    anchoredPosition_ = v.XY();
    z_ = v.z;
    Changed();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (Same(sizeDelta_, v)) return;
    sizeDelta_ = v;
    RectChanged();
}

Vector2 RectTransform::OffsetMin() const {
    // With anchored position 10, size delta 100 and pivot 0.5 on one axis, this gives -40 and
    // OffsetMax gives 60.
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}
Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}

// Moves the lower-left corner and leaves OffsetMax where it is. From position 10, size 100, pivot
// 0.5 (offsets -40 and 60), setting -20 makes offset 20, size 80 and position 20, so the offsets
// become -20 and 60.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - OffsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::One() - pivot_);
    RectChanged();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - OffsetMax();
    sizeDelta_ += offset;
    // The position moves by the pivot's share of the growth, which keeps OffsetMin fixed.
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    RectChanged();
}

Rect RectTransform::ParentRect() const {
    Node* n = GetNode();
    if (n && n->Parent())
        if (RectTransform* p = n->Parent()->GetRectTransform()) return p->GetRect();
    return {};
}

Vector2 RectTransform::Size() const {
    Rect parent = ParentRect();
    // In a parent 200 wide, anchors 0 and 1 with a size delta of -20 give a width of 180. With
    // equal anchors the parent's part is zero and the size delta is the size.
    return Vector2::Scale(parent.Size(), anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::GetRect() const {
    Vector2 size = Size();
    // Places the local origin at the pivot: width 100 with pivot 0.25 runs from -25 to 75.
    Vector2 pos = -Vector2::Scale(pivot_, size);
    return {pos.x, pos.y, size.x, size.y};
}

// Solves Size for the size delta. In a parent 200 wide with anchors 0.25 and 0.75, asking for 150
// stores 50. The result fits the parent's present size; a later parent resize still stretches the
// rectangle.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parent = ParentRect().Size();
    Vector2 sd = sizeDelta_;
    int i = static_cast<int>(axis);
    if (i == 0)
        sd.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

// Pins both anchors of one axis to the chosen edge, leaving the other axis alone. For the right
// edge with inset 10, size 50 and pivot 0.5, the position is -35, so the rectangle spans -60 to
// -10 from that edge.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool far = edge == Edge::Right || edge == Edge::Top;
    float anchor = far ? 1.0f : 0.0f;
    Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_, ap = anchoredPosition_;
    float& pivotAxis = horizontal ? pivot_.x : pivot_.y;
    if (horizontal) {
        amin.x = amax.x = anchor;
        sd.x = size;
        ap.x = far ? -inset - size * (1 - pivotAxis) : inset + size * pivotAxis;
    } else {
        amin.y = amax.y = anchor;
        sd.y = size;
        ap.y = far ? -inset - size * (1 - pivotAxis) : inset + size * pivotAxis;
    }
    // Written to the fields directly, so that one Changed call covers all four values instead of
    // one per setter.
    anchorMin_ = amin;
    anchorMax_ = amax;
    sizeDelta_ = sd;
    anchoredPosition_ = ap;
    RectChanged();
}

Vector3 RectTransform::LocalPosition() const {
    Rect parent = ParentRect();
    // Anchor reference point: the anchors' box in the parent, sampled at this pivot.
    Vector2 anchorRef =
        parent.Min() +
        Vector2::Scale(parent.Size(), anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_));
    Vector2 p = anchorRef + anchoredPosition_;
    return {p.x, p.y, z_};
}

// Inverse of LocalPosition for the current parent rectangle: only the anchored position and z
// change, never the anchors or size.
void RectTransform::SetLocalPosition(Vector3 p) {
    Rect parent = ParentRect();
    Vector2 anchorRef =
        parent.Min() +
        Vector2::Scale(parent.Size(), anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_));
    Vector2 ap = p.XY() - anchorRef;
    if (Same(ap, anchoredPosition_) && z_ == p.z) return;
    anchoredPosition_ = ap;
    z_ = p.z;
    Changed();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vector3(r.XMin(), r.YMin(), 0), Vector3(r.XMin(), r.YMax(), 0),
            Vector3(r.XMax(), r.YMax(), 0), Vector3(r.XMax(), r.YMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const Matrix4x4& m = LocalToWorldMatrix();
    for (auto& c : corners) c = m.MultiplyPoint(c);
    return corners;
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
    // A ray along +z from the screen point meets the rectangle's plane where its local x and y
    // axes, seen on the screen, reach the point: a 2 x 2 system. The z axis plays no part, so a
    // zero z scale is fine.
    const Matrix4x4& m = LocalToWorldMatrix();
    Vector3 origin = m.MultiplyPoint({0, 0, 0});
    Vector3 ax = m.MultiplyVector({1, 0, 0});
    Vector3 ay = m.MultiplyVector({0, 1, 0});
    float det = ax.x * ay.y - ay.x * ax.y;
    float scale = std::max(ax.XY().SqrMagnitude(), ay.XY().SqrMagnitude());
    // The determinant is compared with the squared axis length, so a tiny but well-shaped
    // rectangle still passes; the first test covers both axes being zero.
    if (scale <= 0 || std::fabs(det) < 1e-6f * scale) return false;  // edge-on to the screen
    float dx = screen.x - origin.x, dy = screen.y - origin.y;
    // Cramer's rule. With origin (10, 0), axes (2, 0) and (0, 2) and screen point (14, 6), det is
    // 4 and local is (2, 3).
    local = {(dx * ay.y - ay.x * dy) / det, (ax.x * dy - dx * ax.y) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    if (!ScreenPointToLocalPoint(screen, local)) return false;
    Rect r = GetRect();
    // All four edges count as inside, so a point on a border shared by two rectangles is in both.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

}  // namespace engine
