/*
 * Gives the shared tween logic its access to a transform's local scale.
 */
#pragma once
// Tweens its own transform's local scale.

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/scene/component_registry.h"
#include "game/binding/setter_tween_base.h"

namespace game {

// The initial value is not overridden, so a new setting ends at Vector3{} rather than One() until
// End is filled in or EndDefault is set.
class SetterTweenScale
    : public SetterTweenBase<SetterTweenScale, engine::Transform, engine::Vector3> {
    ENGINE_COMPONENT(SetterTweenScale)

  public:
    static engine::Transform* Find(const engine::Component& self) { return self.GetTransform(); }
    static engine::Vector3 Read(const engine::Transform& t) { return t.LocalScale(); }
    static void Write(engine::Transform& t, const engine::Vector3& s) { t.SetLocalScale(s); }
};

}  // namespace game
