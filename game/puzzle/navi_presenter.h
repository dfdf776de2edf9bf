/*
 * Declares a component whose message and marker are switched independently, each part being
 * optional because the methods test it before use.
 */
#pragma once
// The hint overlay: a message and a pulsing marker on the target region.

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/component_registry.h"

namespace game {

class NaviPresenter : public engine::Component {
    ENGINE_COMPONENT(NaviPresenter)

  public:
    void Reflect(engine::Reflector& r) override;
    void ShowMessage();
    void HideMessage();
    void ShowTarget(engine::Vector2 map_offset, engine::Vector2 anchored_position);
    void HideTarget();

    // Wires the parts from code; the rings are left as they are, and ShowTarget skips a ring that
    // is unset.
    void SetParts(engine::RectTransform* target, engine::Node* message) {
        Target_ = target;
        Message_ = message;
    }

  private:
    engine::Ref<engine::RectTransform> Target_;
    engine::Ref<engine::RectTransform> CircleRect0_;
    engine::Ref<engine::RectTransform> CircleRect1_;
    engine::Ref<engine::Node> Message_;
};

}  // namespace game
