/*
 * Hands one listed colour to a colour binding through SetValue, ignoring option and immediate.
 */
#include "game/binding/setter_binding_color.h"

#include "game/binding/setter_list.h"

namespace game {
void SetterBindingColor::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("Target", Target_);
    r.Field("Colors", Colors_);
}

void SetterBindingColor::Set_(int index, int, bool) {
    BindingColorBase* target = Target_.Get();
    // Nothing is remembered here, so an index that arrives while disabled is not applied later.
    if (!Enabled() || !target) return;
    ApplyEntry(Colors_, index, [target](engine::Color c) { target->SetValue(c); });
}

}  // namespace game
