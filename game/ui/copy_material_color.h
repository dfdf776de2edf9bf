#pragma once
// Colours graphics and cameras from a material's main colour, shifted in hue, saturation,
// value and alpha: those on its own node, or with ApplyChildren every one below it (inactive
// ones included) except on nodes that carry a copier of their own, which colour themselves.
// SetColorAll re-colours from every copier that exists, active or not, after the materials
// changed.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/material.h"
#include "engine/scene/reflect.h"
#include "game/util/color_hsv.h"

namespace game {

class CopyMaterialColor : public engine::Component {
    ENGINE_COMPONENT(CopyMaterialColor)

  public:
    CopyMaterialColor();
    ~CopyMaterialColor() override;

    void Reflect(engine::Reflector& r) override;

    const std::shared_ptr<engine::Material>& Material() const { return material_; }
    void SetMaterial(std::shared_ptr<engine::Material> material) {
        material_ = std::move(material);
    }
    bool ApplyChildren() const { return ApplyChildren_; }
    void SetApplyChildren(bool value) { ApplyChildren_ = value; }
    const ColorHSV& ColorOffset() const { return ColorOffset_; }
    void SetColorOffset(const ColorHSV& offset) { ColorOffset_ = offset; }

    // Colours now; nothing without a material.
    void SetColor();
    // SetColor on every copier in existence, in creation order.
    static void SetColorAll();

  private:
    std::shared_ptr<engine::Material> material_;
    bool ApplyChildren_ = false;
    ColorHSV ColorOffset_;
};

}  // namespace game
