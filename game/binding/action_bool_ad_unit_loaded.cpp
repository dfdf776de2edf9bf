/*
 * Relays an ad unit's loaded state to the event from enable on; without a unit, the event is not
 * called.
 */
#include "game/binding/action_bool_ad_unit_loaded.h"

namespace game {

void ActionBool_AdUnit_Loaded::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("AdUnit", AdUnit_);
    r.Field("Target", Target_);
    r.Field("Invert", Invert_);
}

void ActionBool_AdUnit_Loaded::OnEnable() {
    if (!AdUnit_) return;
    // Invert_ is read at each call, so a change counts from the next published state.
    Disposer.Add(AdUnit_->LoadedAsObservable().Subscribe(
        [this](bool loaded) { Target_.Invoke(loaded != Invert_); }));
}

}  // namespace game
