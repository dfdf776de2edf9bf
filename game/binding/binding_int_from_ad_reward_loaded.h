#pragma once
// 1 while the ad unit "AdUnit" has an ad loaded, else 0 (0 without a unit). Writes are ignored.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/ads/ad_unit_base.h"
#include "game/binding/binding_int.h"

namespace game {

class BindingInt_FromAdReward_Loaded : public BindingIntBase {
    ENGINE_COMPONENT(BindingInt_FromAdReward_Loaded)

  public:
    void Reflect(engine::Reflector& r) override;

    std::int32_t Value() const override;
    void SetValue(std::int32_t) override {}
    rx::Observable<std::int32_t> AsObservable() const override;

    AdUnitBase* AdUnit() const { return AdUnit_.Get(); }
    void SetAdUnit(AdUnitBase* unit) { AdUnit_ = unit; }

  private:
    engine::Ref<AdUnitBase> AdUnit_;
};

}  // namespace game
