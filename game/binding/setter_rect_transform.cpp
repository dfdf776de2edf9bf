/*
 * Moves and scales its own rectangle, treating the two lists separately.
 */
#include "game/binding/setter_rect_transform.h"

#include "engine/core/rect_transform.h"
#include "game/binding/setter_list.h"

namespace game {
void SetterRectTransform::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("AnchoredPosition", AnchoredPosition_);
    r.Field("Scales", Scales_);
}

void SetterRectTransform::Set_(int index, int, bool) {
    engine::RectTransform* rt = GetRectTransform();
    // Covers a node that has no rectangle.
    if (index < 0 || !rt) return;
    ApplyEntry(AnchoredPosition_, index, [rt](engine::Vector2 p) { rt->SetAnchoredPosition(p); });
    // With two positions and one scale, index 1 moves the rectangle and keeps its scale.
    ApplyEntry(Scales_, index, [rt](engine::Vector2 s) { rt->SetLocalScale({s.x, s.y, 0}); });
}

}  // namespace game
