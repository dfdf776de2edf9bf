/*
 * Writes one listed colour into a shared material and then asks for a new frame.
 */
#include "game/binding/setter_material_color.h"

#include "engine/core/engine.h"
#include "game/binding/setter_list.h"
#include "game/util/csharp_extension.h"

namespace game {
void SetterMaterialColor::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("Target", Target_);
    r.Field("ColorName", ColorName_);
    r.Field("Colors", Colors_);
}

void SetterMaterialColor::Set_(int index, int, bool) {
    engine::Material* material = Target_.get();
    // Leaving here also skips MarkDirty, so an index outside Colors requests no redraw.
    if (!Enabled() || !material || !HasEntry(Colors_, index)) return;
    // The view borrows the characters of ColorName_ without copying them, so it must not outlive
    // this call or a change to that string.
    const std::string_view property = CSharpExtension::IsNullOrWhiteSpace(ColorName_)
                                          ? engine::Material::kMainColor
                                          : std::string_view(ColorName_);
    material->SetColor(property, Colors_[static_cast<std::size_t>(index)]);
    // Graphics read their material when drawn; nothing else tells the frame to draw.
    engine::Engine::MarkDirty();
}

}  // namespace game
