#pragma once
// Applies an index to a list of setters at life-cycle points of its own: the first frame, each
// enable and each disable, each one switched on by its flag with its own value. The change
// counts as the user's (option 0), like any change a scene makes on its own.

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"

namespace game {

class SetterEvent : public engine::Component {
    ENGINE_COMPONENT(SetterEvent)

  public:
    void Reflect(engine::Reflector& r) override;

    bool WhenStarted() const { return WhenStarted_; }
    void SetWhenStarted(bool value) { WhenStarted_ = value; }
    int WhenStartedValue() const { return WhenStartedValue_; }
    void SetWhenStartedValue(int value) { WhenStartedValue_ = value; }
    bool WhenEnabled() const { return WhenEnabled_; }
    void SetWhenEnabled(bool value) { WhenEnabled_ = value; }
    int WhenEnabledValue() const { return WhenEnabledValue_; }
    void SetWhenEnabledValue(int value) { WhenEnabledValue_ = value; }
    bool WhenDisabled() const { return WhenDisabled_; }
    void SetWhenDisabled(bool value) { WhenDisabled_ = value; }
    int WhenDisabledValue() const { return WhenDisabledValue_; }
    void SetWhenDisabledValue(int value) { WhenDisabledValue_ = value; }

    // The setters it drives; missing and destroyed entries are skipped.
    void SetTargets(std::vector<engine::Ref<SetterBase>> value) { Targets_ = std::move(value); }
    const std::vector<engine::Ref<SetterBase>>& Targets() const { return Targets_; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Apply(bool when, int value);

    bool WhenStarted_ = false;
    int WhenStartedValue_ = 0;
    bool WhenEnabled_ = false;
    int WhenEnabledValue_ = 0;
    bool WhenDisabled_ = false;
    int WhenDisabledValue_ = 0;
    std::vector<engine::Ref<SetterBase>> Targets_;
};

}  // namespace game
