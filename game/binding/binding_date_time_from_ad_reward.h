#pragma once
// A stored date-time that becomes "now + Offset" (UTC, saturating) each time the rewarded ad
// "_AdReward" grants its reward: the end of a reward window. It listens only while enabled,
// so a reward earned while it is disabled is not counted. A persistent binding on the same
// node keeps the end across restarts.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/ads/ad_reward.h"
#include "game/binding/binding_date_time.h"
#include "rx/composite_disposable.h"

namespace game {

class BindingDateTime_FromAdReward : public BindingDateTime {
    ENGINE_COMPONENT(BindingDateTime_FromAdReward)

  public:
    void Reflect(engine::Reflector& r) override;

    game::AdReward* AdReward() const { return AdReward_.Get(); }
    void SetAdReward(game::AdReward* unit) { AdReward_ = unit; }
    std::int64_t Offset() const { return Offset_; }
    void SetOffset(std::int64_t ticks) { Offset_ = ticks; }

  protected:
    void OnEnable() override;
    void OnDisable() override { Disposer.Clear(); }
    void OnDestroy() override { Disposer.Dispose(); }

  private:
    engine::Ref<game::AdReward> AdReward_;
    std::int64_t Offset_ = 0;
    rx::CompositeDisposable Disposer;
};

}  // namespace game
