/*
 * Awake applies the four reflected lists through two static helpers, which other code can also
 * call with lists of its own. Nodes are handled before masks, and in each pair the list that
 * switches on goes before the one that switches off.
 */
#include "game/util/auto_activator.h"

#include "engine/scene/reflect.h"

namespace game {

void AutoActivator::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("ActiveNode", ActiveNode_);
    r.Field("InactiveNode", InactiveNode_);
    r.Field("EnableMask", EnableMask_);
    r.Field("DisableMask", DisableMask_);
}

void AutoActivator::Awake() {
    SetActiveNode(ActiveNode_, true);
    SetActiveNode(InactiveNode_, false);
    SetEnableMask(EnableMask_, true);
    // Runs after EnableMask_, so a mask in both lists ends disabled.
    SetEnableMask(DisableMask_, false);
}

void AutoActivator::SetActiveNode(const std::vector<engine::Ref<engine::Node>>& objects,
                                  bool state) {
    for (const auto& node : objects)
        if (node && node->ActiveSelf() != state) node->SetActive(state);
}

void AutoActivator::SetEnableMask(const std::vector<engine::Ref<engine::Mask>>& masks, bool state) {
    for (const auto& mask : masks)
        if (mask && mask->Enabled() != state) mask->SetEnabled(state);
}

}  // namespace game
