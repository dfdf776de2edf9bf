#pragma once
// Binds an int to the selected index of a radio group, watching the group's change stream.

#include <cstdint>
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/binder_property.h"
#include "game/binding/binding_int.h"
#include "game/ui/button_group_radio.h"

namespace game {

class BinderButtonGroupRadio_Index : public BinderProperty<BindingIntBase, ButtonGroupRadio, int> {
    ENGINE_COMPONENT(BinderButtonGroupRadio_Index)

  public:
    using Base = BinderProperty<BindingIntBase, ButtonGroupRadio, int>;

    void Reflect(engine::Reflector& r) override;

  protected:
    void Write(const std::int32_t& value) override;
    int State() const override;
    void Read(const int& state) override;
    rx::Observable<int> TargetChanges() override;

  private:
};

}  // namespace game
