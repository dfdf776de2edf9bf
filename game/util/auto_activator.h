#pragma once
// Puts chosen nodes and masks into a fixed state the moment it is created, so a scene can be
// edited with panels open and still start right. Only entries that need a change are touched,
// so nodes that are already right get no enable or disable callbacks. Missing entries are
// skipped; a node listed in both node lists ends inactive.

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/mask.h"

namespace game {

class AutoActivator : public engine::Component {
    ENGINE_COMPONENT(AutoActivator)

  public:
    void Reflect(engine::Reflector& r) override;

    const std::vector<engine::Ref<engine::Node>>& ActiveNode() const { return ActiveNode_; }
    void SetActiveNode(std::vector<engine::Ref<engine::Node>> value) {
        ActiveNode_ = std::move(value);
    }
    const std::vector<engine::Ref<engine::Node>>& InactiveNode() const { return InactiveNode_; }
    void SetInactiveNode(std::vector<engine::Ref<engine::Node>> value) {
        InactiveNode_ = std::move(value);
    }
    const std::vector<engine::Ref<engine::Mask>>& EnableMask() const { return EnableMask_; }
    void SetEnableMask(std::vector<engine::Ref<engine::Mask>> value) {
        EnableMask_ = std::move(value);
    }
    const std::vector<engine::Ref<engine::Mask>>& DisableMask() const { return DisableMask_; }
    void SetDisableMask(std::vector<engine::Ref<engine::Mask>> value) {
        DisableMask_ = std::move(value);
    }

    static void SetActiveNode(const std::vector<engine::Ref<engine::Node>>& objects, bool state);
    static void SetEnableMask(const std::vector<engine::Ref<engine::Mask>>& masks, bool state);

  protected:
    void Awake() override;

  private:
    std::vector<engine::Ref<engine::Node>> ActiveNode_;
    std::vector<engine::Ref<engine::Node>> InactiveNode_;
    std::vector<engine::Ref<engine::Mask>> EnableMask_;
    std::vector<engine::Ref<engine::Mask>> DisableMask_;
};

}  // namespace game
