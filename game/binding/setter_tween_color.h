#pragma once
// Tweens the colour of the graphic on its node; a new setting starts and ends at white.

#include "engine/core/math.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/graphic.h"
#include "game/binding/setter_tween_base.h"

namespace game {

class SetterTweenColor
    : public SetterTweenBase<SetterTweenColor, engine::Graphic, engine::Color, TweenInitialWhite> {
    ENGINE_COMPONENT(SetterTweenColor)

  public:
    static engine::Graphic* Find(const engine::Component& self) {
        return self.GetComponent<engine::Graphic>();
    }
    static engine::Color Read(const engine::Graphic& graphic) { return graphic.Color(); }
    static void Write(engine::Graphic& graphic, const engine::Color& c) { graphic.SetColor(c); }
};

}  // namespace game
