#pragma once
// Tints a graphic's vertices along one axis with a colour gradient, each time its mesh is
// built: the gradient runs from the mesh's smallest to its largest x (Horizontal) or y
// (Vertical), shifted back by Offset, and each vertex colour is blended with the gradient's
// colour there (multiplied, added, or replaced).

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/mesh_modifier.h"
#include "game/ui/color_gradient.h"

namespace game {

class Gradient : public engine::MeshEffect {
    ENGINE_COMPONENT(Gradient)

  public:
    enum class Type : std::int32_t { Horizontal = 0, Vertical = 1 };
    enum class Blend : std::int32_t { Override = 0, Add = 1, Multiply = 2 };

    void Reflect(engine::Reflector& r) override;

    Type GradientType() const { return gradientType_; }
    void SetGradientType(Type type);
    Blend BlendMode() const { return blendMode_; }
    void SetBlendMode(Blend mode);
    float Offset() const { return offset_; }
    void SetOffset(float offset);
    const ColorGradient& EffectGradient() const { return effectGradient_; }
    void SetEffectGradient(ColorGradient gradient);

    void ModifyMesh(std::vector<engine::UiVertex>& vertices) override;

    engine::Color BlendColor(engine::Color a, engine::Color b) const;

  private:
    Type gradientType_ = Type::Horizontal;
    Blend blendMode_ = Blend::Multiply;
    float offset_ = 0;
    ColorGradient effectGradient_ = ColorGradient::BlackToWhite();
};

}  // namespace game

template <>
struct engine::EnumNames<game::Gradient::Type> {
    static std::vector<std::string_view> Get() { return {"Horizontal", "Vertical"}; }
};
template <>
struct engine::EnumNames<game::Gradient::Blend> {
    static std::vector<std::string_view> Get() { return {"Override", "Add", "Multiply"}; }
};
