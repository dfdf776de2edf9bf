/*
 * Maps an index to a vibration type and plays it through the referenced Vibrate, which does the
 * mute check itself.
 */
#include "game/binding/setter_vibrate.h"

#include "game/binding/setter_list.h"

namespace game {
void SetterVibrate::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("Vibrate", Vibrate_);
    r.Field("IgnoreMute", IgnoreMute_);
    r.Field("Types", Types_);
}

void SetterVibrate::Set_(int index, int option, bool) {
    game::Vibrate* vibrate = Vibrate_.Get();
    // Silent refreshes arrive with another option and must not vibrate.
    if (index < 0 || option != 0 || !vibrate) return;
    ApplyEntry(Types_, index,
               [this, vibrate](VibrateType type) { vibrate->Play(type, IgnoreMute_); });
}

}  // namespace game
