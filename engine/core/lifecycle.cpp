/*
 * Turns changes in the node tree into component hooks in two passes. Walk first updates the active
 * flags of a whole subtree and collects the affected components; only then do Disable and Wake
 * call hooks, so a hook sees the final flags and cannot disturb the walk. Since any hook may
 * disable or destroy other components, each step checks the component's state again before acting.
 * Destroy batches keep the collected pointers usable until the hooks are done.
 */
#include "engine/core/lifecycle.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace engine {

void Lifecycle::SortByExecutionOrder(std::vector<Component*>& components) {
    std::stable_sort(components.begin(), components.end(), [](Component* a, Component* b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    });
}

void Lifecycle::Refresh(Node* root) {
    if (!root) return;
    DestroyQueue::Batch batch;
    // A root without a parent counts as active only when it belongs to a scene.
    bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_ : root->scene_ != nullptr;
    std::vector<Component*> starting, stopping;
    Walk(root, parentActive, starting, stopping);
    for (Component* c : stopping) Disable(c);
    SortByExecutionOrder(starting);
    for (Component* c : starting) Wake(c);
}

void Lifecycle::Refresh(const std::vector<Node*>& roots) {
    DestroyQueue::Batch batch;
    std::vector<Component*> starting, stopping;
    for (Node* root : roots) {
        if (!root) continue;
        bool parentActive =
            root->parent_ ? root->parent_->activeInHierarchy_ : root->scene_ != nullptr;
        Walk(root, parentActive, starting, stopping);
    }
    for (Component* c : stopping) Disable(c);
    SortByExecutionOrder(starting);
    for (Component* c : starting) Wake(c);
}

namespace {
// Destroyed, or inside a subtree waiting to be destroyed at the end of the batch or frame.
bool Doomed(const Component* c) {
    if (c->IsDestroying()) return true;
    // The ancestors are checked too, because destroying a node marks that node and a component
    // below it may carry no mark itself.
    for (const Node* n = c->GetNode(); n; n = n->Parent())
        if (n->IsDestroying()) return true;
    return false;
}
}  // namespace

void Lifecycle::Wake(Component* c) {
    // An earlier hook in the same batch may have deactivated or destroyed it.
    if (c->IsReleased() || !c->node_ || !c->node_->activeInHierarchy_ || Doomed(c)) return;
    DestroyQueue::Batch batch;  // the hooks below may destroy this very component
    // Awake runs even for a disabled component once its node is active; only OnEnable waits for
    // the enabled flag. The flag is set before the call so that a nested Wake does not run Awake
    // twice.
    if (!c->awake_) {
        c->awake_ = true;
        c->Awake();
    }
    if (c->enabled_) Enable(c);
}

void Lifecycle::Enable(Component* c) {
    if (c->running_ || c->IsReleased() || !c->enabled_ || !c->node_->activeInHierarchy_) return;
    DestroyQueue::Batch batch;
    // Set before the hook, so an Enable call made from inside OnEnable returns at once.
    c->running_ = true;
    Engine::MarkDirty();
    c->OnEnable();
    // OnEnable may have disabled or destroyed the component; it must then not be queued for Start
    // or for the per-frame hooks.
    if (c->IsReleased() || !c->running_) return;
    if (Scene* scene = c->node_->scene_) {
        if (c->started_)
            scene->JoinHookLists(c);
        else
            scene->QueueStart(c);
    }
}

void Lifecycle::Disable(Component* c) {
    if (!c->running_) return;
    DestroyQueue::Batch batch;
    c->running_ = false;
    Engine::MarkDirty();
    // The hook lists are told before OnDisable runs, so a loop in progress already skips this
    // component.
    if (c->node_ && c->node_->scene_) c->node_->scene_->NoteStopped(c);
    c->OnDisable();
}

void Lifecycle::Walk(Node* node, bool parentActive, std::vector<Component*>& starting,
                     std::vector<Component*>& stopping) {
    bool active = node->activeSelf_ && parentActive;
    // Only nodes whose state flips are listed: under a parent that becomes active, a child with
    // its own flag off stays inactive and gets no hooks.
    if (active != node->activeInHierarchy_) {
        node->activeInHierarchy_ = active;
        Engine::MarkDirty();  // what is drawn changed
        auto& list = active ? starting : stopping;
        for (const auto& c : node->components_) list.push_back(c.get());
    }
    for (std::size_t i = 0; i < node->children_.size(); ++i)
        Walk(node->children_[i].get(), active, starting, stopping);
}

}  // namespace engine
