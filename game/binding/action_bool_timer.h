#pragma once
// Calls a bool event on timers while enabled: true after "TrueDelay" seconds, then every
// "TrueInterval" seconds ("TrueInterval" 0: once), when "TrueEnable"; false likewise from the
// False fields. Disabling stops the timers; enabling starts them again from the beginning.

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/scene_event.h"
#include "rx/composite_disposable.h"

namespace game {

class ActionBool_Timer : public engine::Component {
    ENGINE_COMPONENT(ActionBool_Timer)

  public:
    void Reflect(engine::Reflector& r) override;

    struct Schedule {
        bool Enable = false;
        float Delay = 0;     // seconds before the first call
        float Interval = 0;  // seconds between calls; 0 calls once
    };
    Schedule& True() { return True_; }
    Schedule& False() { return False_; }
    BoolEvent& Target() { return Target_; }

  protected:
    void OnEnable() override;
    void OnDisable() override { Disposer.Clear(); }
    void OnDestroy() override { Disposer.Dispose(); }

  private:
    void Begin(const Schedule& schedule, bool value);

    Schedule True_;
    Schedule False_;
    BoolEvent Target_;
    rx::CompositeDisposable Disposer;
};

}  // namespace game
