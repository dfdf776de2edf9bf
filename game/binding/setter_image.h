#pragma once
// Sets the image on its node from entry N of each list, in this order: enabled state, sprite
// (missing entries skipped), colour, the colour of a material, a material-colour copier told
// to colour, and finally a shift of the current colour in hue (degrees), saturation, value and
// alpha (percent), missing entries counting as 0.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/material.h"
#include "engine/scene/reflect.h"
#include "engine/scene/sprite.h"
#include "game/binding/setter_base.h"
#include "game/binding/setter_hsv.h"
#include "game/ui/copy_material_color.h"

namespace game {

class SetterImage : public SetterBase, public SetterHsv {
    ENGINE_COMPONENT(SetterImage)

  public:
    void Reflect(engine::Reflector& r) override;

    const std::vector<bool>& Enables() const { return Enables_; }
    void SetEnables(std::vector<bool> value) { Enables_ = std::move(value); }
    const std::vector<std::shared_ptr<engine::Sprite>>& Sprites() const { return Sprites_; }
    void SetSprites(std::vector<std::shared_ptr<engine::Sprite>> value) {
        Sprites_ = std::move(value);
    }
    const std::vector<engine::Color>& Colors() const { return Colors_; }
    void SetColors(std::vector<engine::Color> value) { Colors_ = std::move(value); }
    const std::vector<std::shared_ptr<engine::Material>>& ColorsByMaterial() const {
        return ColorsByMaterial_;
    }
    void SetColorsByMaterial(std::vector<std::shared_ptr<engine::Material>> value) {
        ColorsByMaterial_ = std::move(value);
    }
    const std::vector<engine::Ref<CopyMaterialColor>>& ColorsByColorSetter() const {
        return ColorsByColorSetter_;
    }
    void SetColorsByColorSetter(std::vector<engine::Ref<CopyMaterialColor>> value) {
        ColorsByColorSetter_ = std::move(value);
    }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    std::vector<bool> Enables_;
    std::vector<std::shared_ptr<engine::Sprite>> Sprites_;
    std::vector<engine::Color> Colors_;
    std::vector<std::shared_ptr<engine::Material>> ColorsByMaterial_;
    std::vector<engine::Ref<CopyMaterialColor>> ColorsByColorSetter_;
};

}  // namespace game
