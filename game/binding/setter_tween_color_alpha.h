#pragma once
// Tweens only the alpha of the graphic on its node, leaving its red, green and blue alone; a
// new setting starts and ends at 1.

#include "engine/scene/component_registry.h"
#include "engine/ui/graphic.h"
#include "game/binding/setter_tween_base.h"

namespace game {

class SetterTweenColorAlpha
    : public SetterTweenBase<SetterTweenColorAlpha, engine::Graphic, float, TweenInitialOne> {
    ENGINE_COMPONENT(SetterTweenColorAlpha)

  public:
    static engine::Graphic* Find(const engine::Component& self) {
        return self.GetComponent<engine::Graphic>();
    }
    static float Read(const engine::Graphic& graphic) { return graphic.Color().a; }
    static void Write(engine::Graphic& graphic, const float& alpha) {
        graphic.SetColor(graphic.Color().WithAlpha(alpha));
    }
};

}  // namespace game
