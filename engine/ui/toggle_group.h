#pragma once
// ToggleGroup: at most one of its toggles is on; without AllowSwitchOff, exactly one once any
// has been switched on (switching the only one off is refused).

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
    ENGINE_COMPONENT(ToggleGroup)

  public:
    ~ToggleGroup() override;
    void Reflect(Reflector& r) override;

    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    // Called by the toggles.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool notify);

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    // Several toggles on at start: keep the first.
    void EnsureValidState();

    bool allowSwitchOff_ = false;
    std::vector<Toggle*> toggles_;  // registered while enabled; unregister before they go
};

}  // namespace engine
