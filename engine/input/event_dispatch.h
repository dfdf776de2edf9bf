#pragma once
// Delivery of UI events to handler components. A node receives an event through every one of
// its components that implements the handler interface and is enabled on an active node; nodes
// and components that are being destroyed receive nothing. Handlers may destroy, deactivate or
// add nodes and components while an event is delivered: the receivers are collected first and
// checked again before each call.

#include <vector>

#include "engine/core/node.h"
#include "engine/input/event_handlers.h"

namespace engine {

class EventDispatch {
  public:
    // Alive, active in the hierarchy, and neither it nor an ancestor is being destroyed.
    static bool IsLive(const Node* node) {
        if (!node || !node->ActiveInHierarchy()) return false;
        for (const Node* n = node; n; n = n->Parent())
            if (n->IsDestroying()) return false;
        return true;
    }

    template <class H>
    static bool CanHandle(const Node* node) {
        if (!IsLive(node)) return false;
        for (const auto& c : node->Components())
            if (Usable(c.get()) && dynamic_cast<H*>(c.get())) return true;
        return false;
    }

    // The nearest node from `node` up (itself included) that can handle H, or null.
    template <class H>
    static Node* GetEventHandler(Node* node) {
        for (Node* n = node; n; n = n->Parent())
            if (CanHandle<H>(n)) return n;
        return nullptr;
    }

    // Calls `call(H&)` on every usable H of `node`; true when at least one was called.
    template <class H, class F>
    static bool Execute(Node* node, F&& call) {
        if (!IsLive(node)) return false;
        std::vector<Ref<Component>> receivers;
        for (const auto& c : node->Components())
            if (Usable(c.get()) && dynamic_cast<H*>(c.get())) receivers.emplace_back(c.get());
        bool any = false;
        for (const auto& r : receivers) {
            Component* c = r.Get();
            if (!Usable(c) || !IsLive(c->GetNode())) continue;
            any = true;
            call(*dynamic_cast<H*>(c));
        }
        return any;
    }

    // Delivers to the nearest handler from `node` up; returns the node that received it.
    template <class H, class F>
    static Node* ExecuteHierarchy(Node* node, F&& call) {
        Node* target = GetEventHandler<H>(node);
        if (target) Execute<H>(target, call);
        return target;
    }

  private:
    static bool Usable(const Component* c) {
        return c && !c->IsDestroying() && c->IsActiveAndEnabled();
    }
};

}  // namespace engine
