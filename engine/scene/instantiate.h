#pragma once
// Cloning subtrees: templates from scene files, or live nodes.
//
// Every node is copied (name, active flag, layer, transform) and every component is created by
// its registered type name with its fields copied through Reflect. References to objects inside
// the original subtree point to their counterparts in the clone; references outside it are kept.
// Shared assets (sprites, materials, fonts, clips) are shared, not copied. Each cloned component
// then gets OnAfterClone(), and finally the clone joins its parent and wakes according to the
// parent's activity, in one batch.
//
// Copying goes through an in-memory tape of the reflected values rather than text, so values
// are exact and object identities survive.

#include <memory>
#include <unordered_map>

#include "engine/core/node.h"

namespace engine {

class Scene;

// Clones `original` as the last child of `parent`; with a null parent, as the last root of the
// original's scene (or of the active scene for a template). Throws std::logic_error when a
// component's type is not registered (it could not be recreated) or there is no scene.
Node* Instantiate(const Node& original, Node* parent);
Node* Instantiate(const Node& original, Scene& scene);

// Maps every original node and component to its clone.
using CloneMap = std::unordered_map<const Object*, Object*>;

// The clone, detached and asleep (no hooks have run); `map` receives the correspondence.
std::unique_ptr<Node> InstantiateDetached(const Node& original, CloneMap* map = nullptr);

// Clones the component's node and returns the clone's counterpart of `component`.
Component* InstantiateComponent(const Component& component, Node* parent);
template <class T>
T* Instantiate(const T& component, Node* parent) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(InstantiateComponent(component, parent));
}

}  // namespace engine
