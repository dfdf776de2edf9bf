/*
 * Gives the shared tween logic its access to a rectangle's anchored position. The base uses Find
 * to get the target, Read for the remembered default and the current value, and Write for the
 * steps.
 */
#pragma once
// Tweens its own rectangle's anchored position.

#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/component_registry.h"
#include "game/binding/setter_tween_base.h"

namespace game {

class SetterTweenAnchoredPosition
    : public SetterTweenBase<SetterTweenAnchoredPosition, engine::RectTransform, engine::Vector2> {
    ENGINE_COMPONENT(SetterTweenAnchoredPosition)

  public:
    // A null result is not remembered, so the base looks again next time.
    static engine::RectTransform* Find(const engine::Component& self) {
        return self.GetRectTransform();
    }
    static engine::Vector2 Read(const engine::RectTransform& rt) { return rt.AnchoredPosition(); }
    static void Write(engine::RectTransform& rt, const engine::Vector2& v) {
        rt.SetAnchoredPosition(v);
    }
};

}  // namespace game
