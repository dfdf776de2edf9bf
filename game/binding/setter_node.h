#pragma once
// Sets its own node's active state to entry N of Active.

#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"

namespace game {

class SetterNode : public SetterBase {
    ENGINE_COMPONENT(SetterNode)

  public:
    void Reflect(engine::Reflector& r) override;

    std::vector<bool>& Active() { return Active_; }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    std::vector<bool> Active_;
};

}  // namespace game
