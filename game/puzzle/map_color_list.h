#pragma once
// The colour schemes of a map; an integer binding from the scene picks the current one.

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/binding_int.h"
#include "game/puzzle/map_color.h"

namespace game {

class MapColorList : public engine::Component {
    ENGINE_COMPONENT(MapColorList)

  public:
    void Reflect(engine::Reflector& r) override;

    BindingIntBase* Binding() const { return Binding_.Get(); }
    void SetBinding(BindingIntBase* binding) { Binding_ = binding; }
    const std::vector<MapColor>& ColorSet() const { return ColorSet_; }
    void SetColorSet(std::vector<MapColor> value) { ColorSet_ = std::move(value); }

    // Null for an index outside ColorSet (also without a binding): every colouring step
    // then leaves its graphics as they are.
    const MapColor* Get(int index) const;
    const MapColor* GetCurrent() const;

  private:
    engine::Ref<BindingIntBase> Binding_;
    std::vector<MapColor> ColorSet_;
};

}  // namespace game
