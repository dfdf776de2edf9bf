/*
 * Gives the shared tween logic its access to a canvas group's alpha, as a plain float. The initial
 * value is not overridden, so a new setting starts and ends at 0.
 */
#pragma once
// Tweens the alpha of the canvas group on its node.

#include "engine/scene/component_registry.h"
#include "engine/ui/canvas_group.h"
#include "game/binding/setter_tween_base.h"

namespace game {

class SetterTweenCanvasGroupAlpha
    : public SetterTweenBase<SetterTweenCanvasGroupAlpha, engine::CanvasGroup, float> {
    ENGINE_COMPONENT(SetterTweenCanvasGroupAlpha)

  public:
    // Null when the node has no canvas group, and then the base's Set_ does nothing.
    static engine::CanvasGroup* Find(const engine::Component& self) {
        return self.GetComponent<engine::CanvasGroup>();
    }
    static float Read(const engine::CanvasGroup& group) { return group.Alpha(); }
    static void Write(engine::CanvasGroup& group, const float& alpha) { group.SetAlpha(alpha); }
};

}  // namespace game
