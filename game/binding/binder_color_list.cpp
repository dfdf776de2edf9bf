/*
 * Runs once per live graphic, shifting the same unshifted value each time, so the offset never
 * accumulates.
 */
#include "game/binding/binder_color_list.h"

namespace game {

void BinderColorList::Reflect(engine::Reflector& r) {
    BinderListProperty::Reflect(r);
    r.Field("ColorOffset", ColorOffset_);
}

void BinderColorList::Write(engine::Graphic& target, const engine::Color& value) {
    target.SetColor(ColorOffset_.GetColor(value));
}

}  // namespace game
