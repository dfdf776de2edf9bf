/*
 * Computes group bounds, rectangle centres and centring scroll positions from the rectangles'
 * current layout, changing none of them. RelativeBounds folds world corners into one box, and
 * CenteringScrollPosition turns the result of Center into a clamped vertical position.
 */
#include "game/util/rect_geometry.h"

#include <algorithm>
#include <limits>

#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/util/scene_queries.h"

namespace game::rect_geometry {

using engine::Vector2;
using engine::Vector3;

engine::Bounds RelativeBounds(const engine::Transform* root,
                              std::span<engine::RectTransform* const> children) {
    constexpr float kMax = std::numeric_limits<float>::max();
    // The limits start reversed so that any corner narrows them; the flag below tells whether one
    // ever did.
    Vector3 mn(kMax, kMax, kMax);
    Vector3 mx(-kMax, -kMax, -kMax);
    bool any = false;
    for (engine::RectTransform* child : children) {
        // Null entries and objects being destroyed are skipped and do not count as present.
        if (!AliveOrNull(child)) continue;
        any = true;
        for (const Vector3& world : child->GetWorldCorners()) {
            const Vector3 p = root ? root->InverseTransformPoint(world) : world;
            mn = Vector3::Min(mn, p);
            mx = Vector3::Max(mx, p);
        }
    }
    if (!any) return {};
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}

engine::Bounds RelativeBounds(const engine::Transform* root,
                              const std::vector<engine::Ref<engine::RectTransform>>& children) {
    // Reduces the references to plain pointers so that the span overload does the work.
    std::vector<engine::RectTransform*> present;
    present.reserve(children.size());
    for (const auto& c : children)
        if (c) present.push_back(c.Get());
    return RelativeBounds(root, present);
}

Vector2 Center(const engine::RectTransform& rect) {
    const Vector2 pos = rect.AnchoredPosition();
    const Vector2 pivot = rect.Pivot();
    const Vector2 size = rect.SizeDelta();
    // A pivot of 0.5 leaves the position as it is; pivot x 0 with width 80 adds 40.
    return {pos.x - (pivot.x - 0.5f) * size.x, pos.y - (pivot.y - 0.5f) * size.y};
}

Vector2 CenteringScrollPosition(const engine::ScrollRect& scroll,
                                const engine::RectTransform& rect) {
    const float horizontal = scroll.HorizontalNormalizedPosition();
    const engine::RectTransform* view = scroll.ViewRect();
    const engine::RectTransform* content = scroll.Content();
    if (!view || !content) return {horizontal, 1};
    const float viewHeight = view->GetRect().height;
    const float range = content->GetRect().height - viewHeight;
    // Nothing to scroll: the formula would divide by zero.
    if (!(range > 0)) return {horizontal, 1};
    // Centre y is negative below the content's top, hence the minus sign. Content 900, viewport
    // 300 and centre y -300 give (300 - 150) / 600 = 0.25, so the result is 0.75.
    const float n = (-Center(rect).y - viewHeight / 2) / range;
    return {horizontal, n < 0 ? 1.0f : 1.0f - std::min(n, 1.0f)};
}

}  // namespace game::rect_geometry
