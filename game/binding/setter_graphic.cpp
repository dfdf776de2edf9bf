/*
 * Gives one listed colour to the target graphic, whatever the option or immediate flag says.
 */
#include "game/binding/setter_graphic.h"

#include "game/binding/setter_list.h"

namespace game {
void SetterGraphic::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("Target", Target_);
    r.Field("Colors", Colors_);
}

void SetterGraphic::Set_(int index, int, bool) {
    engine::Graphic* target = Target_.Get();
    // The target is fetched and checked on every call, since it may be unset.
    if (!Enabled() || !target) return;
    ApplyEntry(Colors_, index, [target](engine::Color c) { target->SetColor(c); });
}

}  // namespace game
