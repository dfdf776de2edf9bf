/*
 * Maps ints to booleans by XOR with invert: 5 reads as true, or false when inverted, and
 * SetBool(false, true) writes 1.
 */
#include "game/binding/binding_int.h"

namespace game {

void BindingIntBase::SetBool(bool value, bool invert) {
    SetValue(value != invert ? 1 : 0);
}

bool BindingIntBase::GetBool(bool invert) const {
    return (Value() != 0) != invert;
}

rx::Observable<bool> BindingIntBase::AsObservableBool(bool invert) const {
    return AsObservable().Select([invert](const std::int32_t& v) { return (v != 0) != invert; });
}

}  // namespace game
