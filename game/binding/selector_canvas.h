#pragma once
// Switches on exactly one canvas of a list (hiding the others' subtrees cheaply). An index
// outside the list changes nothing.

#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/canvas.h"
#include "game/binding/setter_base.h"

namespace game {

class SelectorCanvas : public SetterBase {
    ENGINE_COMPONENT(SelectorCanvas)

  public:
    void Reflect(engine::Reflector& r) override;

    const std::vector<engine::Ref<engine::Canvas>>& Canvas() const { return canvas_; }
    void SetCanvas(std::vector<engine::Ref<engine::Canvas>> value) { canvas_ = std::move(value); }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    std::vector<engine::Ref<engine::Canvas>> canvas_;
};

}  // namespace game
