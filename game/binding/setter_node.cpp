/*
 * Switches its own node on or off by index.
 */
#include "game/binding/setter_node.h"

#include "engine/core/node.h"
#include "game/binding/setter_list.h"

namespace game {
void SetterNode::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("Active", Active_);
}

void SetterNode::Set_(int index, int, bool) {
    // Enabled is not checked: with Active {false, true}, index 0 turns the node off and index 1
    // can turn it on again.
    if (HasEntry(Active_, index)) GetNode()->SetActive(Active_[static_cast<std::size_t>(index)]);
}

}  // namespace game
