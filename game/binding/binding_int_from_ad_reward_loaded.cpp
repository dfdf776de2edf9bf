/*
 * Derives 0 or 1 from the ad unit's loaded state at each read, with no stored copy.
 */
#include "game/binding/binding_int_from_ad_reward_loaded.h"

#include "rx/reactive_property.h"

namespace game {

void BindingInt_FromAdReward_Loaded::Reflect(engine::Reflector& r) {
    BindingIntBase::Reflect(r);
    r.Field("AdUnit", AdUnit_);
}

std::int32_t BindingInt_FromAdReward_Loaded::Value() const {
    return AdUnit_ && AdUnit_->IsLoaded() ? 1 : 0;
}

rx::Observable<std::int32_t> BindingInt_FromAdReward_Loaded::AsObservable() const {
    // A stream taken without a unit stays at 0, even if a unit is set later.
    if (!AdUnit_) return rx::ReactiveProperty<std::int32_t>(0);
    return AdUnit_->LoadedAsObservable().Select([](bool loaded) { return loaded ? 1 : 0; });
}

}  // namespace game
