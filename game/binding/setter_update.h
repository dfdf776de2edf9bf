#pragma once
// Whatever the index, re-applies shared looks: every material-colour copier colours again,
// and every active button redraws its state, each when its flag is set.

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"

namespace game {

class SetterUpdate : public SetterBase {
    ENGINE_COMPONENT(SetterUpdate)

  public:
    void Reflect(engine::Reflector& r) override;

    bool CopyMaterialColor_SetColorAll() const { return CopyMaterialColor_SetColorAll_; }
    void SetCopyMaterialColor_SetColorAll(bool value) { CopyMaterialColor_SetColorAll_ = value; }
    bool ButtonBase_UpdateViewAllActive() const { return ButtonBase_UpdateViewAllActive_; }
    void SetButtonBase_UpdateViewAllActive(bool value) { ButtonBase_UpdateViewAllActive_ = value; }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    bool CopyMaterialColor_SetColorAll_ = false;
    bool ButtonBase_UpdateViewAllActive_ = false;
};

}  // namespace game
