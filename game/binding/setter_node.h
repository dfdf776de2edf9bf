#pragma once
// Sets its own node's active state to entry N of Active.

#include <utility>
#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"

namespace game {

class SetterNode : public SetterBase {
    ENGINE_COMPONENT(SetterNode)

  public:
    void Reflect(engine::Reflector& r) override;

    const std::vector<bool>& Active() const { return Active_; }
    void SetActive(std::vector<bool> value) { Active_ = std::move(value); }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    std::vector<bool> Active_;
};

}  // namespace game
