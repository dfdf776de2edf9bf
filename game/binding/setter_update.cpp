/*
 * Turns a set call into static refreshes of other classes, ignoring index, option and immediate
 * alike.
 */
#include "game/binding/setter_update.h"

#include "game/ui/button_base.h"
#include "game/ui/copy_material_color.h"

namespace game {
void SetterUpdate::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("CopyMaterialColor_SetColorAll", CopyMaterialColor_SetColorAll_);
    r.Field("ButtonBase_UpdateViewAllActive", ButtonBase_UpdateViewAllActive_);
}

void SetterUpdate::Set_(int, int, bool) {
    // With both flags set, the colours are copied before the buttons are redrawn.
    if (CopyMaterialColor_SetColorAll_) CopyMaterialColor::SetColorAll();
    if (ButtonBase_UpdateViewAllActive_) ButtonBase::UpdateViewAllActive();
}

}  // namespace game
