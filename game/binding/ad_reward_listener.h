#pragma once
// A bindable value that changes when the rewarded ad "_AdReward" grants its reward. It listens
// only while enabled, so a reward earned while it is disabled is not counted; without a unit
// it keeps its stored value.

#include "engine/core/object.h"
#include "engine/scene/reflect.h"
#include "game/ads/ad_reward.h"
#include "rx/composite_disposable.h"

namespace game {

template <class TBinding>
class AdRewardListener : public TBinding {
  public:
    game::AdReward* AdReward() const { return AdReward_.Get(); }
    void SetAdReward(game::AdReward* unit) { AdReward_ = unit; }

    void Reflect(engine::Reflector& r) override {
        TBinding::Reflect(r);
        r.Field("_AdReward", AdReward_);
    }

  protected:
    virtual void OnReward() = 0;

    void OnEnable() override {
        if (AdReward_) Disposer.Add(AdReward_->OnRewarded().Subscribe([this] { OnReward(); }));
    }
    void OnDisable() override { Disposer.Clear(); }
    void OnDestroy() override { Disposer.Dispose(); }

    rx::CompositeDisposable Disposer;

  private:
    engine::Ref<game::AdReward> AdReward_;
};

}  // namespace game
