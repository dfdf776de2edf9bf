#pragma once
// While enabled, calls a bool event with the ad unit's loaded state XOR "Invert": at once, then
// on every change (for example, a "watch a video" button shown only while an ad is ready).

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/ads/ad_unit_base.h"
#include "game/binding/scene_event.h"
#include "rx/composite_disposable.h"

namespace game {

class ActionBool_AdUnit_Loaded : public engine::Component {
    ENGINE_COMPONENT(ActionBool_AdUnit_Loaded)

  public:
    void Reflect(engine::Reflector& r) override;

    AdUnitBase* AdUnit() const { return AdUnit_.Get(); }
    void SetAdUnit(AdUnitBase* unit) { AdUnit_ = unit; }
    bool Invert() const { return Invert_; }
    void SetInvert(bool value) { Invert_ = value; }
    BoolEvent& Target() { return Target_; }

  protected:
    void OnEnable() override;
    void OnDisable() override { Disposer.Clear(); }
    void OnDestroy() override { Disposer.Dispose(); }

  private:
    engine::Ref<AdUnitBase> AdUnit_;
    BoolEvent Target_;
    bool Invert_ = false;
    rx::CompositeDisposable Disposer;
};

}  // namespace game
