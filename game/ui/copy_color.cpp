/*
 * Enabling or starting only raises a flag; the next Update lowers it and copies once, so a later
 * change of the source's colour shows only after another Copy.
 */
#include "game/ui/copy_color.h"

#include "game/util/color_extension.h"

namespace game {
void CopyColor::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Source", Source_);
    r.Field("ColorOffset", ColorOffset_);
}

void CopyColor::Update() {
    if (!update_flag_) return;
    update_flag_ = false;
    Copy();
}

void CopyColor::Copy() {
    engine::Graphic* source = Source_.Get();
    engine::Graphic* graphic = GetComponent<engine::Graphic>();
    if (!source || !graphic) return;
    graphic->SetColor(ColorExtension::CreateColor(source->Color(), ColorOffset_));
}

}  // namespace game
