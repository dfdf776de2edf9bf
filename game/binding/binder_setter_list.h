#pragma once
// Applies an int as the index of every setter of "_Targets" (a user change, option 0).

#include <cstdint>

#include "engine/scene/component_registry.h"
#include "game/binding/binder_list_property.h"
#include "game/binding/binding_int.h"
#include "game/binding/setter_base.h"

namespace game {

class BinderSetterList : public BinderListProperty<BindingIntBase, SetterBase> {
    ENGINE_COMPONENT(BinderSetterList)

  protected:
    void Write(SetterBase& target, const std::int32_t& value) override;
};

}  // namespace game
