/*
 * Places the setter's own transform in local space from parallel lists. Set_ applies the
 * single-property lists first and the combined one last.
 */
#include "game/binding/setter_transform.h"

#include "engine/core/transform.h"
#include "game/binding/setter_list.h"

namespace game {
void SetterTransform::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("Positions", Positions_);
    r.Field("Rotations", Rotations_);
    r.Field("Scales", Scales_);
    r.Field("Sets", Sets_);
}

void SetterTransform::Set_(int index, int, bool) {
    engine::Transform* t = GetTransform();
    if (index < 0 || !t) return;
    ApplyEntry(Positions_, index, [t](engine::Vector3 p) { t->SetLocalPosition(p); });
    ApplyEntry(Rotations_, index, [t](engine::Vector3 e) { t->SetLocalEulerAngles(e); });
    ApplyEntry(Scales_, index, [t](engine::Vector3 s) { t->SetLocalScale(s); });
    // An entry here writes all three properties, even those left unset: one that only fills in
    // Position still puts the scale back to one, over Scales.
    ApplyEntry(Sets_, index, [t](const SetStruct& s) {
        t->SetLocalPosition(s.Position);
        t->SetLocalEulerAngles(s.Rotation);
        t->SetLocalScale(s.Scale);
    });
}

}  // namespace game
