#pragma once
// Binds a colour to a graphic's colour, shifted by "ColorOffset" on the way to the graphic and
// shifted back on the way to the binding.

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/graphic.h"
#include "game/binding/binder_property.h"
#include "game/binding/binding_color.h"
#include "game/util/color_hsv.h"

namespace game {

class BinderColor : public BinderProperty<BindingColorBase, engine::Graphic, engine::Color> {
    ENGINE_COMPONENT(BinderColor)

  public:
    using Base = BinderProperty<BindingColorBase, engine::Graphic, engine::Color>;

    void Reflect(engine::Reflector& r) override;
    const ColorHSV& ColorOffset() const { return ColorOffset_; }
    void SetColorOffset(ColorHSV offset) { ColorOffset_ = offset; }

  protected:
    void Write(const engine::Color& value) override;
    engine::Color State() const override;
    void Read(const engine::Color& state) override;

  private:
    ColorHSV ColorOffset_;
};

}  // namespace game
