#pragma once
// Sets a colour property of a material (ColorName, or the main colour "_Color" when blank) to
// colour N, while this setter is enabled. Everything drawn with the material changes.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/material.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"

namespace game {

class SetterMaterialColor : public SetterBase {
    ENGINE_COMPONENT(SetterMaterialColor)

  public:
    void Reflect(engine::Reflector& r) override;

    const std::shared_ptr<engine::Material>& Target() const { return Target_; }
    void SetTarget(std::shared_ptr<engine::Material> material) { Target_ = std::move(material); }
    const std::string& ColorName() const { return ColorName_; }
    void SetColorName(std::string name) { ColorName_ = std::move(name); }
    const std::vector<engine::Color>& Colors() const { return Colors_; }
    void SetColors(std::vector<engine::Color> value) { Colors_ = std::move(value); }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    std::shared_ptr<engine::Material> Target_;
    std::string ColorName_;
    std::vector<engine::Color> Colors_;
};

}  // namespace game
