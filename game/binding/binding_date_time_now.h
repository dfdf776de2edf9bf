#pragma once
// A date-time that is the current UTC time, set every frame while enabled (so it publishes
// every frame: subscribe to it only where that is wanted, for example a clock display).

#include "engine/scene/component_registry.h"
#include "game/binding/binding_date_time.h"

namespace game {

class BindingDateTime_Now : public BindingDateTime {
    ENGINE_COMPONENT(BindingDateTime_Now)

  protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace game
