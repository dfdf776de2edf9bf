#pragma once
// Components: the behaviour attached to scene nodes, with the engine's life cycle.
//
// Hooks run only while the node is active in the hierarchy and the component is enabled, except
// Awake, which runs once when the node first becomes active (enabled or not), and OnDestroy,
// which runs for every awoken component. OnEnable and OnDisable always come in pairs.
// Start runs once, in the first frame in which the component is active and enabled, before its
// first Update. Within a batch (a scene load, an activation) and within each frame phase,
// components run by execution order first (lower first), then scene or creation order.
//
// The frame walks only the components whose class overrides Update (or LateUpdate): the set is
// found at compile time when a component is made by Component::Make (AddComponent and the
// registry's factories use it); a component made any other way counts as having every hook.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Node;
class Transform;
class RectTransform;
class Scene;
class Reflector;

namespace detail {
template <class T>
struct HookProbe;
}

class Component : public Object {
  public:
    // The hooks the frame calls on some components only.
    enum Hooks : std::uint8_t {
        UpdateHook = 1,
        LateUpdateHook = 2,
        PauseHook = 4,
        AllHooks = UpdateHook | LateUpdateHook | PauseHook,
    };
    // The hooks class T overrides. A hook the check cannot see (declared private, overloaded,
    // or T is final) counts as overridden: a needless call costs time, a missed one is a bug.
    template <class T>
    static constexpr std::uint8_t HooksOf();
    // A new T that knows which hooks it has.
    template <class T, class... Args>
    static std::unique_ptr<T> Make(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->hooks_ = HooksOf<T>();
        return c;
    }
    std::uint8_t HookSet() const { return hooks_; }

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
    friend class HookList;

    // HookList places: -1 absent, -2 waiting to join, else the index in the list.
    static constexpr int kHookLists = 2;
    static constexpr std::int32_t kNotListed = -1;
    static constexpr std::int32_t kJoining = -2;

    Node* node_ = nullptr;
    std::uint64_t serial_ = 0;
    std::int32_t hookSlots_[kHookLists] = {kNotListed, kNotListed};
    std::uint32_t sceneSequence_ = 0;  // scene order, numbered by the scene; 0: not yet
    int listedOrder_ = 0;              // ExecutionOrder() when it joined the lists
    std::uint8_t hooks_ = AllHooks;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool running_ = false;       // between OnEnable and OnDisable
    bool pendingStart_ = false;  // queued for the next Start phase
};

namespace detail {
// Derives from T so that protected overrides can be named. `&Probe::Update` has the type
// `void (Component::*)()` exactly when no class between Component and T declares an Update.
template <class T>
struct HookProbe : T {
    static constexpr std::uint8_t Hooks() {
        std::uint8_t hooks = 0;
        if (!requires {
                requires std::is_same_v<decltype(&HookProbe::Update), void (Component::*)()>;
            })
            hooks |= Component::UpdateHook;
        if (!requires {
                requires std::is_same_v<decltype(&HookProbe::LateUpdate), void (Component::*)()>;
            })
            hooks |= Component::LateUpdateHook;
        if (!requires {
                requires std::is_same_v<decltype(&HookProbe::OnApplicationPause),
                                        void (Component::*)(bool)>;
            })
            hooks |= Component::PauseHook;
        return hooks;
    }
};
}  // namespace detail

template <class T>
constexpr std::uint8_t Component::HooksOf() {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_final_v<T>)
        return AllHooks;
    else
        return detail::HookProbe<T>::Hooks();
}

}  // namespace engine
