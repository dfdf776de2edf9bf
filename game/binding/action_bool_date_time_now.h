#pragma once
// Questions about a stored reward end time ("_BindingDateTime") against the current UTC time:
// whether the reward still runs, and whether its end lies further ahead than a reward can last
// ("_ValidTime", ticks of 100 ns), which happens when the device clock was set back while a
// reward ran.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/binding_date_time.h"

namespace game {

class ActionBool_DateTimeNow : public engine::Component {
    ENGINE_COMPONENT(ActionBool_DateTimeNow)

  public:
    void Reflect(engine::Reflector& r) override;

    game::BindingDateTime* BindingDateTime() const { return BindingDateTime_.Get(); }
    void SetBindingDateTime(game::BindingDateTime* binding) { BindingDateTime_ = binding; }
    std::int64_t ValidTime() const { return ValidTime_; }
    void SetValidTime(std::int64_t ticks) { ValidTime_ = ticks; }

    // Now is before the stored end. False without a binding.
    bool RewardIsValid() const;
    // The stored end is later than now + ValidTime. False without a binding.
    bool RewardDateTimeIsInvalid() const;

  private:
    engine::Ref<game::BindingDateTime> BindingDateTime_;
    std::int64_t ValidTime_ = 0;
};

}  // namespace game
