/*
 * Each setter stores its value and marks the graphic dirty, so that the mesh is built again with
 * it. ModifyMesh then measures the vertices along the chosen axis, turns each position into a
 * place on the gradient and blends the colour found there into the vertex; positions stay as they
 * are.
 */
#include "game/ui/gradient.h"

#include <algorithm>

namespace game {
void Gradient::Reflect(engine::Reflector& r) {
    MeshEffect::Reflect(r);
    r.Field("_gradientType", gradientType_);
    r.Field("_blendMode", blendMode_);
    r.Field("_offset", offset_);
    r.Field("_effectGradient", effectGradient_);
}

void Gradient::SetGradientType(Type type) {
    gradientType_ = type;
    SetGraphicDirty();
}

void Gradient::SetBlendMode(Blend mode) {
    blendMode_ = mode;
    SetGraphicDirty();
}

void Gradient::SetOffset(float offset) {
    offset_ = offset;
    SetGraphicDirty();
}

void Gradient::SetEffectGradient(ColorGradient gradient) {
    effectGradient_ = std::move(gradient);
    SetGraphicDirty();
}

engine::Color Gradient::BlendColor(engine::Color a, engine::Color b) const {
    switch (blendMode_) {
        case Blend::Multiply:
            return a * b;
        case Blend::Add:
            return a + b;
        default:
            return b;
    }
}

void Gradient::ModifyMesh(std::vector<engine::UiVertex>& vertices) {
    if (vertices.empty()) return;
    const bool horizontal = gradientType_ == Type::Horizontal;
    const auto along = [horizontal](const engine::UiVertex& v) {
        return horizontal ? v.position.x : v.position.y;
    };
    float lo = along(vertices.front()), hi = lo;
    for (const engine::UiVertex& v : vertices) {
        lo = std::min(lo, along(v));
        hi = std::max(hi, along(v));
    }
    // A mesh with no extent along the axis sits at the gradient's start.
    const float scale = hi > lo ? 1 / (hi - lo) : 0;
    for (engine::UiVertex& v : vertices) {
        // With x running from 100 to 300 and an offset of 0.25, a vertex at 200 gets 100 / 200 -
        // 0.25 = 0.25. An offset can push t outside 0 to 1, and it is passed to Evaluate
        // unclamped.
        const float t = (along(v) - lo) * scale - offset_;
        v.color = BlendColor(v.color, effectGradient_.Evaluate(t));
    }
}

}  // namespace game
