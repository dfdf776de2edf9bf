/*
 * Switches a scene-configured node list by active state, turning the others off before the target
 * on.
 */
#include "game/binding/selector_node.h"

#include "game/binding/selector_list.h"

namespace game {
void SelectorNode::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("Nodes", Nodes_);
}

void SelectorNode::Set_(int index, int, bool) {
    // Null for an outside index or a missing entry; no node matches it then, so all are
    // deactivated.
    engine::Node* target = EntryAt(Nodes_, index);
    for (const auto& entry : Nodes_)
        if (engine::Node* other = entry.Get(); other && other != target && other->ActiveSelf())
            other->SetActive(false);
    if (target && !target->ActiveSelf()) target->SetActive(true);
}

}  // namespace game
