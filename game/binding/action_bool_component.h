#pragma once
// Calls a bool event at the component's own life-cycle points: when created, on its first
// frame, when enabled and when disabled, each with its ActionBoolType ("_WhenCreated", ...) and
// delay in seconds ("_WhenCreatedDelay", ...). A delayed call is a timer that lasts until the
// component is destroyed, so it still happens after the component has been disabled.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/scene_event.h"
#include "rx/composite_disposable.h"

namespace game {

enum class ActionBoolType : std::int32_t { None = 0, False = 1, True = 2 };

class ActionBool_Component : public engine::Component {
    ENGINE_COMPONENT(ActionBool_Component)

  public:
    void Reflect(engine::Reflector& r) override;

    struct Moment {
        ActionBoolType Type = ActionBoolType::None;
        float Delay = 0;  // seconds
    };
    Moment& WhenCreated() { return WhenCreated_; }
    Moment& WhenStarted() { return WhenStarted_; }
    Moment& WhenEnabled() { return WhenEnabled_; }
    Moment& WhenDisabled() { return WhenDisabled_; }
    BoolEvent& Target() { return Target_; }

  protected:
    void Awake() override { Perform(WhenCreated_); }
    void Start() override { Perform(WhenStarted_); }
    void OnEnable() override { Perform(WhenEnabled_); }
    void OnDisable() override { Perform(WhenDisabled_); }
    void OnDestroy() override { Disposer.Dispose(); }

  private:
    void Perform(const Moment& moment);

    Moment WhenCreated_;
    Moment WhenStarted_;
    Moment WhenEnabled_;
    Moment WhenDisabled_;
    BoolEvent Target_;
    rx::CompositeDisposable Disposer;
};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::ActionBoolType> {
    static std::vector<std::string_view> Get() { return {"None", "False", "True"}; }
};
}  // namespace engine
