/*
 * Applies the offset in Write and its reverse in Read, while State stays raw, so polling compares
 * colours as the graphic shows them.
 */
#include "game/binding/binder_color.h"

namespace game {

void BinderColor::Reflect(engine::Reflector& r) {
    Base::Reflect(r);
    r.Field("ColorOffset", ColorOffset_);
}

void BinderColor::Write(const engine::Color& value) {
    Target()->SetColor(ColorOffset_.GetColor(value));
}

engine::Color BinderColor::State() const {
    return Target()->Color();
}

void BinderColor::Read(const engine::Color& state) {
    Binding()->SetValue(ColorOffset_.GetReverse().GetColor(state));
}

}  // namespace game
