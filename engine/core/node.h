#pragma once
// Scene nodes: a name, an active flag, a place in the hierarchy, a transform and components.
//
// A node owns its children and its components. A node is active in the hierarchy when it and
// all its ancestors are active and its root belongs to a scene; only then do its components'
// hooks run. Destroying a node destroys its whole subtree at the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"

namespace engine {

class Scene;

// Editor-style flags kept for the singleton lookup's filter.
enum HideFlags : int {
    HideFlagsNone = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};

class Node : public Object {
  public:
    enum class Kind { Plain, Rect };

    explicit Node(std::string name = "Node", Kind kind = Kind::Rect);
    ~Node() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int GetHideFlags() const { return hideFlags_; }
    void SetHideFlags(int flags) { hideFlags_ = flags; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    // Null for a node with a plain transform.
    RectTransform* GetRectTransform() const { return rect_; }
    Scene* GetScene() const { return scene_; }

    // Hierarchy.
    Node* Parent() const { return parent_; }
    // Moves this node under `parent` (null: becomes a root of its scene, or detached when it has
    // none). With `worldPositionStays` the world position, rotation and scale are kept.
    void SetParent(Node* parent, bool worldPositionStays = false);
    std::size_t ChildCount() const { return children_.size(); }
    Node* GetChild(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    std::vector<Node*> Children() const;
    // Creates a child at the end; it has a rectangle when this node has one, unless told.
    Node* CreateChild(std::string name);
    Node* CreateChild(std::string name, Kind kind);
    // Takes ownership of a detached node and appends it as the last child.
    Node* AdoptChild(std::unique_ptr<Node> child);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Node* ancestor) const;
    Node* Root();
    // Slash-separated path of descendants' names ("Panel/Button"); null when absent.
    Node* Find(std::string_view path) const;
    // Path from the root ("Canvas/Panel/Button").
    std::string Path() const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AttachComponent(Component::Make<T>(std::forward<Args>(args)...)));
    }
    Component* AttachComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->IsReleased())
                if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->IsReleased())
                if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this node included; inactive nodes only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Node* n = this; n; n = n->parent_)
            if (includeInactive || n->activeInHierarchy_)
                if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

    // Runs `fn(Node&)` on this node and its descendants, depth first (parents before children).
    template <class F>
    void Visit(F&& fn) {
        fn(*this);
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Visit(fn);
    }

  protected:
    bool OnDestroyRequested() override;

  private:
    friend class Scene;
    friend class Component;
    friend class Lifecycle;

    // dynamic_cast<T*>, with the answer remembered per dynamic type: a failing cast compares
    // type names as strings at every step of the hierarchy, and scene-wide queries fail on
    // nearly every component (they were a third of a frame of play).
    template <class T>
    static T* As(Component* c) {
        thread_local std::unordered_map<const std::type_info*, bool> isT;
        const std::type_info* type = &typeid(*c);
        auto it = isT.find(type);
        if (it == isT.end()) it = isT.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
        return it->second ? dynamic_cast<T*>(c) : nullptr;
    }

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (!c->IsReleased())
                if (auto* t = As<T>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }
    std::unique_ptr<Node> DetachFromOwner();
    void SetSceneRecursive(Scene* scene);

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    int hideFlags_ = HideFlagsNone;
    int layer_ = 0;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    RectTransform* rect_ = nullptr;  // transform_ when it is a rectangle
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return node_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return node_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return node_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return node_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return node_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
