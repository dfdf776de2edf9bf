/*
 * Three switches choose when Locate runs: at start, on enabling, or in LateUpdate once the target
 * point has moved. Locate carries that point from world space to the screen and from there into
 * the parent's rectangle, so the two rectangles need not share a parent.
 */
#include "game/ui/rect_transform_locator_script.h"

#include "engine/core/node.h"

namespace game {
namespace {

engine::Vector3 Mid(engine::Vector3 a, engine::Vector3 b) {
    return (a + b) * 0.5f;
}

}  // namespace

void RectTransformLocatorScript::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Target", Target_);
    r.Field("LocateStart", LocateStart_);
    r.Field("LocateEnable", LocateEnable_);
    r.Field("LocateUpdate", LocateUpdate_);
    r.Field("layout", layout_);
}

// Without a target this gives a default vector that looks like any other point, so Locate and
// LateUpdate both test Target_ before calling it.
engine::Vector3 RectTransformLocatorScript::TargetPoint() const {
    engine::RectTransform* target = Target_.Get();
    if (!target) return {};
    if (layout_ == Layout::MiddleCenter) return target->Position();
    // Bottom-left, top-left, top-right, bottom-right.
    const auto c = target->GetWorldCorners();
    switch (layout_) {
        case Layout::TopLeft:
            return c[1];
        case Layout::TopCenter:
            return Mid(c[1], c[2]);
        case Layout::TopRight:
            return c[2];
        case Layout::MiddleLeft:
            return Mid(c[0], c[1]);
        case Layout::MiddleRight:
            return Mid(c[2], c[3]);
        case Layout::BottomLeft:
            return c[0];
        case Layout::BottomCenter:
            return Mid(c[0], c[3]);
        case Layout::BottomRight:
            return c[3];
        default:
            return target->Position();
    }
}

void RectTransformLocatorScript::Locate() {
    engine::RectTransform* own = GetRectTransform();
    if (!Target_ || !own) return;
    const engine::Vector2 screen = engine::RectTransform::WorldToScreenPoint(TargetPoint());
    engine::Node* parent = GetNode()->Parent();
    engine::RectTransform* parentRect = parent ? parent->GetRectTransform() : nullptr;
    if (!parentRect) return;
    engine::Vector2 local;
    if (!parentRect->ScreenPointToLocalPoint(screen, local)) return;
    own->SetLocalPosition({local.x, local.y, 0});
}

void RectTransformLocatorScript::Start() {
    if (LocateStart_) Locate();
}

void RectTransformLocatorScript::OnEnable() {
    if (LocateEnable_) Locate();
}

void RectTransformLocatorScript::LateUpdate() {
    if (!LocateUpdate_ || !Target_) return;
    const engine::Vector3 point = TargetPoint();
    // The distance is squared, so the limit is a move of about 0.00001 units. Smaller moves are
    // not stored, so a slow drift adds up against the last stored point until it passes the limit.
    if ((point - position_old_).SqrMagnitude() < 1e-10f) return;
    Locate();
    position_old_ = point;
}

}  // namespace game
