#pragma once
// A scene: its root nodes in order and the per-frame phases of its components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/hook_list.h"
#include "engine/core/node.h"

namespace engine {

class Scene {
  public:
    explicit Scene(std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }

    // The scene the engine runs; queries without a scene argument use it.
    static Scene* Active();
    static void SetActive(Scene* scene);

    Node* CreateRoot(std::string name, Node::Kind kind = Node::Kind::Rect);
    // Takes ownership of a detached node as the last root; its components wake if active.
    Node* AddRoot(std::unique_ptr<Node> node);
    // Several detached nodes as the last roots, in order; their components wake in one batch
    // (by execution order across all of them).
    std::vector<Node*> AddRoots(std::vector<std::unique_ptr<Node>> nodes);
    std::vector<Node*> Roots() const;
    std::size_t RootCount() const { return roots_.size(); }
    // "Root/Child/Grandchild"; null when absent.
    Node* Find(std::string_view path) const;

    // Every component of type T, inactive nodes included: root by root in order, each node's
    // components before its children's, depth first.
    template <class T>
    std::vector<T*> GetComponentsInScene() const {
        std::vector<T*> out;
        for (const auto& root : roots_)
            for (T* t : root->GetComponentsInChildren<T>(true)) out.push_back(t);
        return out;
    }
    std::size_t NodeCount() const;

    // Detached subtrees kept with the scene for Instantiate (scene-file templates): asleep, not
    // roots, not found by the queries above; they live as long as the scene.
    Node* AddTemplate(std::unique_ptr<Node> node);
    // The first template with this name, or null.
    Node* FindTemplate(std::string_view name) const;
    std::vector<Node*> Templates() const;

    // Frame phases, called by the engine in its fixed order.
    void RunStarts();
    void RunUpdate();
    void RunLateUpdate();
    void SendApplicationPause(bool paused);
    bool HasPendingStarts() const { return !pendingStarts_.empty(); }

    // Components in the Update and LateUpdate lists (some may have stopped this frame) and
    // those waiting to join them; for diagnostics and tests.
    struct HookCounts {
        std::size_t update = 0, updateWaiting = 0, lateUpdate = 0, lateUpdateWaiting = 0;
    };
    HookCounts CountHookLists() const;

  private:
    friend class Node;
    friend class Component;
    friend class Lifecycle;

    void QueueStart(Component* component);
    // A running, started component joins the lists of the hooks it has.
    void JoinHookLists(Component* component);
    // It stopped running (disabled, deactivated): skipped from now on.
    void NoteStopped(Component* component);
    // Its memory is about to go or it moves to another scene: out of every queue and list.
    void Forget(Component* component);
    // Nodes were moved or reordered: the scene numbers are out of order.
    void NoteRearranged();
    // Numbers every component in scene order (roots in order, depth first, each node's
    // components in order); the lists sort by these.
    void Renumber();
    void RunHookList(HookList& list, void (Component::*hook)());
    std::unique_ptr<Node> RemoveRoot(Node* node);

    std::string name_;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<std::unique_ptr<Node>> templates_;
    std::vector<Component*> pendingStarts_;
    HookList updates_{0, Component::UpdateHook};
    HookList lateUpdates_{1, Component::LateUpdateHook};
    bool numbersInOrder_ = true;
};

}  // namespace engine
