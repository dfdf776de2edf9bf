#pragma once
// Sets the canvas group on its node from entry N of each list: alpha, interactable, blocks
// raycasts and ignore parent groups.

#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"

namespace game {

class SetterCanvasGroup : public SetterBase {
    ENGINE_COMPONENT(SetterCanvasGroup)

  public:
    void Reflect(engine::Reflector& r) override;

    std::vector<float>& Alpha() { return Alpha_; }
    std::vector<bool>& Interactable() { return Interactable_; }
    std::vector<bool>& BlocksRaycasts() { return BlocksRaycasts_; }
    std::vector<bool>& IgnoreParentGroups() { return IgnoreParentGroups_; }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    std::vector<float> Alpha_;
    std::vector<bool> Interactable_;
    std::vector<bool> BlocksRaycasts_;
    std::vector<bool> IgnoreParentGroups_;
};

}  // namespace game
