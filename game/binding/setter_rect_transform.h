#pragma once
// Sets its own rectangle's anchored position and local scale from entry N. A 2D scale entry
// (x, y) becomes the local scale (x, y, 0): the third component is 0, as scene data has always
// had it, which leaves a flat UI rectangle drawn as it is.

#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"

namespace game {

class SetterRectTransform : public SetterBase {
    ENGINE_COMPONENT(SetterRectTransform)

  public:
    void Reflect(engine::Reflector& r) override;

    const std::vector<engine::Vector2>& AnchoredPosition() const { return AnchoredPosition_; }
    void SetAnchoredPosition(std::vector<engine::Vector2> value) {
        AnchoredPosition_ = std::move(value);
    }
    const std::vector<engine::Vector2>& Scales() const { return Scales_; }
    void SetScales(std::vector<engine::Vector2> value) { Scales_ = std::move(value); }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    std::vector<engine::Vector2> AnchoredPosition_;
    std::vector<engine::Vector2> Scales_;
};

}  // namespace game
