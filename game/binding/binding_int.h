#pragma once
// Signed 32-bit bindable values; an int doubles as a boolean (non-zero is true).

#include <cstdint>

#include "game/binding/binding_stored_value.h"
#include "game/binding/binding_value_base.h"

namespace game {

class BindingIntBase : public BindingValueBase<std::int32_t>, public IBindingBool {
    ENGINE_COMPONENT(BindingIntBase)

  public:
    // Stores 1 when value XOR invert, else 0 (then the value's own bounds apply).
    void SetBool(bool value, bool invert = false) override;
    bool GetBool(bool invert = false) const override;
    // Every published int as (v != 0) XOR invert; two ints with the same truth are both
    // published.
    rx::Observable<bool> AsObservableBool(bool invert = false) const override;
};

class BindingInt : public BindingRangedValue<std::int32_t, BindingIntBase> {
    ENGINE_COMPONENT(BindingInt)
};

}  // namespace game
