#pragma once
// Geometry of layout rectangles: bounds of a group, centres, the scroll position that centres
// a child.

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace engine

namespace game::rect_geometry {

// Bounds in `root`'s local space (world space without a root) of the world corners of every
// present rectangle among `children`; zero centre and extents when there is none.
engine::Bounds RelativeBounds(const engine::Transform* root,
                              std::span<engine::RectTransform* const> children);
engine::Bounds RelativeBounds(const engine::Transform* root,
                              const std::vector<engine::Ref<engine::RectTransform>>& children);

// The rectangle's centre in its parent's anchor space.
engine::Vector2 Center(const engine::RectTransform& rect);

// The scroll position that centres `rect` (a child of the content, laid out downward from its
// top) in the viewport: y is the vertical normalized position (1 = top), x the view's current
// horizontal position, so assigning the result only scrolls vertically. A content no taller
// than its viewport cannot scroll and gives the top.
engine::Vector2 CenteringScrollPosition(const engine::ScrollRect& scroll,
                                        const engine::RectTransform& rect);

}  // namespace game::rect_geometry
