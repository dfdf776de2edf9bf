#pragma once
// Components: the behaviour attached to scene nodes, with the engine's life cycle.
//
// Hooks run only while the node is active in the hierarchy and the component is enabled, except
// Awake, which runs once when the node first becomes active (enabled or not), and OnDestroy,
// which runs for every awoken component. OnEnable and OnDisable always come in pairs.
// Start runs once, in the first frame in which the component is active and enabled, before its
// first Update. Within a batch (a scene load, an activation) and within each frame phase,
// components run by execution order first (lower first), then scene or creation order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Node;
class Transform;
class RectTransform;
class Scene;
class Reflector;

class Component : public Object {
  public:
    Component();
    ~Component() override;

    Node* GetNode() const { return node_; }
    Transform* GetTransform() const;
    // The node's rectangle, or null when the node has a plain transform.
    RectTransform* GetRectTransform() const;
    Scene* GetScene() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Node active in the hierarchy and this component enabled.
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return awake_; }
    bool IsStarted() const { return started_; }

    // Lower runs earlier (in Awake batches, Start, Update and LateUpdate).
    virtual int ExecutionOrder() const { return 0; }
    // The registered type name used by scene files; empty for unregistered classes.
    virtual std::string_view TypeName() const { return {}; }
    // Lists the serialized fields for loading, cloning and diagnostics.
    virtual void Reflect(Reflector&) {}

    // Shortcuts to the node's component queries.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    std::uint64_t CreationSerial() const { return serial_; }

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Called after the component has been cloned by Instantiate, references already remapped.
    virtual void OnAfterClone() {}

    bool OnDestroyRequested() override;

  private:
    friend class Node;
    friend class Scene;
    friend class Lifecycle;

    Node* node_ = nullptr;
    std::uint64_t serial_ = 0;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool running_ = false;       // between OnEnable and OnDisable
    bool pendingStart_ = false;  // queued for the next Start phase
};

}  // namespace engine
