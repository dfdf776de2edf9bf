#pragma once
// Rewrites the glyph quads of a text each time its mesh is built: every glyph turned a quarter
// turn counter-clockwise about its own centre for vertical writing (optionally all centred on
// the first glyph's line), or mirrored in place for right-to-left display.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/mesh_modifier.h"

namespace game {

class RotateTextScript : public engine::MeshEffect {
    ENGINE_COMPONENT(RotateTextScript)

  public:
    enum class Type : std::int32_t { Vertically = 0, RightToLeft = 1 };

    void Reflect(engine::Reflector& r) override;

    Type GetType() const { return type_; }
    void SetType(Type type);
    bool AlignToFirst() const { return AlignToFirst_; }
    void SetAlignToFirst(bool value);

    // Six vertices per glyph; vertices 0 and 3 of a glyph are opposite corners. A trailing
    // partial glyph is left as it is.
    void ModifyMesh(std::vector<engine::UiVertex>& vertices) override;

  private:
    Type type_ = Type::Vertically;
    bool AlignToFirst_ = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::RotateTextScript::Type> {
    static std::vector<std::string_view> Get() { return {"Vertically", "RightToLeft"}; }
};
