#pragma once
// Internal: the activation rules shared by nodes, components and scenes.

#include <vector>

namespace engine {

class Node;
class Component;

class Lifecycle {
  public:
    // Recomputes active-in-hierarchy below `root` and runs the resulting hooks: OnDisable for
    // components that stop running, then Awake/OnEnable (by execution order, then scene order)
    // for those that start.
    static void Refresh(Node* root);
    // The same for several subtrees as one batch (a scene file's roots wake together).
    static void Refresh(const std::vector<Node*>& roots);
    // Awake (once) and OnEnable for a component whose node is active in the hierarchy.
    static void Wake(Component* component);
    static void Enable(Component* component);
    static void Disable(Component* component);
    // Stable sort by execution order; the given order breaks ties.
    static void SortByExecutionOrder(std::vector<Component*>& components);

  private:
    static void Walk(Node* node, bool parentActive, std::vector<Component*>& starting,
                     std::vector<Component*>& stopping);
};

}  // namespace engine
