#pragma once
// Scene data of a reactive property is its value: reading a scene assigns it (publishing only
// a change), writing or cloning reads it. The property object itself is never replaced, so
// streams taken from it stay valid.

#include <string_view>
#include <utility>

#include "engine/scene/reflect.h"
#include "rx/reactive_property.h"

namespace game {

template <class T>
void ReflectProperty(engine::Reflector& r, std::string_view name,
                     rx::ReactiveProperty<T>& property) {
    T value = property.Value();
    r.Field(name, value);
    property.SetValue(std::move(value));
}

}  // namespace game
