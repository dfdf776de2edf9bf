#pragma once
// Turns a watched rewarded advertisement into a time window, stored as its end in UTC, during
// which listed components and nodes are switched (the scene uses it to turn advertising off
// for a while). An end later than one window from now was not set by a reward (the clock was
// moved back) and is cleared. The rewarded state is not cleared by the end of the window; it
// lasts until the next start of the application.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/time_span.h"
#include "engine/scene/component_registry.h"
#include "rx/composite_disposable.h"
#include "rx/observable.h"
#include "rx/reactive_property.h"

namespace engine {
class Node;
}

namespace game {

class AdReward;
class BindingDateTimeBase;

class AdRewardSupport_DateTime : public engine::Component {
    ENGINE_COMPONENT(AdRewardSupport_DateTime)

  public:
    void Reflect(engine::Reflector& r) override;

    engine::TimeSpan RewardValidTime() const { return engine::TimeSpan(ValidTime_); }
    engine::DateTime ValidEndTime() const;
    // The current state at subscription, then every change.
    rx::Observable<bool> Rewarded() const { return Rewarded_.AsReadOnly(); }
    rx::CompositeDisposable& Disposer() { return Disposer_; }

    void SetUnit(AdReward* reward, BindingDateTimeBase* end, std::int64_t valid_ticks) {
        AdReward_ = reward;
        BindingDateTime_ = end;
        ValidTime_ = valid_ticks;
    }
    std::vector<engine::Ref<engine::Component>>& TargetsEnable() { return TargetsEnable_; }
    std::vector<engine::Ref<engine::Component>>& TargetsDisable() { return TargetsDisable_; }
    std::vector<engine::Ref<engine::Node>>& TargetsActive() { return TargetsActive_; }
    std::vector<engine::Ref<engine::Node>>& TargetsInactive() { return TargetsInactive_; }

  protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    void UpdateTarget(bool value);

    engine::Ref<AdReward> AdReward_;
    engine::Ref<BindingDateTimeBase> BindingDateTime_;
    std::int64_t ValidTime_ = 0;
    std::vector<engine::Ref<engine::Component>> TargetsEnable_;
    std::vector<engine::Ref<engine::Component>> TargetsDisable_;
    std::vector<engine::Ref<engine::Node>> TargetsActive_;
    std::vector<engine::Ref<engine::Node>> TargetsInactive_;
    rx::ReactiveProperty<bool> Rewarded_{false};
    rx::CompositeDisposable Disposer_;
};

}  // namespace game
