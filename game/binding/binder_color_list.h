/*
 * Supplies only the offset and the write to a single graphic; BinderListProperty walks the live
 * targets, once per enable or disable or on each published colour.
 */
#pragma once
// Copies a colour, shifted by "ColorOffset", into every graphic of "_Targets".

#include "engine/scene/component_registry.h"
#include "engine/ui/graphic.h"
#include "game/binding/binder_list_property.h"
#include "game/binding/binding_color.h"
#include "game/util/color_hsv.h"

namespace game {

class BinderColorList : public BinderListProperty<BindingColorBase, engine::Graphic> {
    ENGINE_COMPONENT(BinderColorList)

  public:
    void Reflect(engine::Reflector& r) override;

    const ColorHSV& ColorOffset() const { return ColorOffset_; }
    // Stores the offset only; the graphics keep their colours until the next copy.
    void SetColorOffset(ColorHSV offset) { ColorOffset_ = offset; }

  protected:
    void Write(engine::Graphic& target, const engine::Color& value) override;

  private:
    ColorHSV ColorOffset_;
};

}  // namespace game
