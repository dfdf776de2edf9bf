/*
 * Applies one index to the image on its own node as a fixed sequence of steps, where later colour
 * steps build on or replace earlier ones.
 */
#include "game/binding/setter_image.h"

#include "engine/ui/image.h"
#include "game/binding/setter_list.h"

namespace game {
void SetterImage::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("Enables", Enables_);
    r.Field("Sprites", Sprites_);
    r.Field("Colors", Colors_);
    r.Field("ColorsByMaterial", ColorsByMaterial_);
    r.Field("ColorsByColorSetter", ColorsByColorSetter_);
    ReflectHsv(r);
}

void SetterImage::Set_(int index, int, bool) {
    auto* image = GetComponent<engine::UiImage>();
    if (index < 0 || !image) return;
    const auto i = static_cast<std::size_t>(index);
    if (HasEntry(Enables_, index)) image->SetEnabled(Enables_[i]);
    ApplyEntry(Sprites_, index, [image](const auto& sprite) {
        if (sprite) image->SetSprite(sprite);
    });
    ApplyEntry(Colors_, index, [image](engine::Color c) { image->SetColor(c); });
    // Runs after Colors, so when both lists have this entry the material's colour wins.
    ApplyEntry(ColorsByMaterial_, index, [image](const auto& material) {
        if (material) image->SetColor(material->Color());
    });
    ApplyEntry(ColorsByColorSetter_, index, [](const auto& copier) {
        if (copier) copier->SetColor();
    });
    // Must stay last, because the shift starts from the colour the image has at this point. A
    // ColorH entry of 90 is passed on as 90 / 360 = 0.25.
    ShiftHsv(*image, index);
}

}  // namespace game
