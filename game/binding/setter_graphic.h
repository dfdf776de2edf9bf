/*
 * Pairs one target graphic with a list of colours, and Set picks the colour by index. The target
 * is an explicit reference, so it may sit on another node than the setter.
 */
#pragma once
// Sets a graphic's colour to colour N, while this setter is enabled.

#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/graphic.h"
#include "game/binding/setter_base.h"

namespace game {

class SetterGraphic : public SetterBase {
    ENGINE_COMPONENT(SetterGraphic)

  public:
    void Reflect(engine::Reflector& r) override;

    engine::Graphic* Target() const { return Target_.Get(); }
    // Neither this nor SetColors recolours anything; the new target keeps its colour until the
    // next Set.
    void SetTarget(engine::Graphic* target) { Target_ = target; }
    const std::vector<engine::Color>& Colors() const { return Colors_; }
    void SetColors(std::vector<engine::Color> value) { Colors_ = std::move(value); }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    engine::Ref<engine::Graphic> Target_;
    // An index past the end leaves the graphic's colour unchanged.
    std::vector<engine::Color> Colors_;
};

}  // namespace game
