/*
 * Reads back the node's own flag, so hiding a parent does not change the binding.
 */
#include "game/binding/binder_node_active.h"

namespace game {

void BinderNode_active::Apply(bool on) {
    Target()->SetActive(on);
}

bool BinderNode_active::State() const {
    return Target()->ActiveSelf();
}

}  // namespace game
