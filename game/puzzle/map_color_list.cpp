/*
 * Looks up a colour scheme by index or by the binding's value; the range test comes before the
 * cast, since a negative int would become a huge index.
 */
#include "game/puzzle/map_color_list.h"

namespace game {


void MapColorList::Reflect(engine::Reflector& r) {
    r.Field("Binding", Binding_);
    r.Field("ColorSet", ColorSet_);
}

const MapColor* MapColorList::Get(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= ColorSet_.size()) return nullptr;
    return &ColorSet_[static_cast<std::size_t>(index)];
}

const MapColor* MapColorList::GetCurrent() const {
    const BindingIntBase* binding = Binding_.Get();
    return binding ? Get(binding->Value()) : nullptr;
}

}  // namespace game
