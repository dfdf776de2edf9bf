/*
 * Ties a component to its node and to the life cycle. Lookups go through node_ and give null or an
 * empty name while there is none. SetEnabled and OnDestroyRequested leave the enable and disable
 * steps to Lifecycle.
 */
#include "engine/core/component.h"

#include "engine/core/lifecycle.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace engine {

namespace {
std::uint64_t g_nextSerial = 1;
}

Component::Component() : serial_(g_nextSerial++) {}
Component::~Component() = default;

Transform* Component::GetTransform() const {
    return node_ ? &node_->GetTransform() : nullptr;
}
RectTransform* Component::GetRectTransform() const {
    return node_ ? node_->GetRectTransform() : nullptr;
}
Scene* Component::GetScene() const {
    return node_ ? node_->GetScene() : nullptr;
}

const std::string& Component::Name() const {
    static const std::string empty;
    return node_ ? node_->Name() : empty;
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && node_ && node_->ActiveInHierarchy() && !IsReleased();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored; without an active node there is nothing to wake or disable now.
    if (!node_ || !node_->ActiveInHierarchy() || IsReleased()) return;
    if (enabled)
        Lifecycle::Wake(this);
    else
        Lifecycle::Disable(this);
}

bool Component::OnDestroyRequested() {
    if (!node_) return true;
    Lifecycle::Disable(this);
    if (awake_) OnDestroy();
    // Out of the frame's queues and lists before the memory goes.
    if (Scene* scene = node_->scene_) scene->Forget(this);
    // Hand the memory to the destroy queue.
    auto& list = node_->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == this) {
            // Gives up ownership first: erasing a pointer that still owned the component would
            // delete it while its own method is running.
            it->release();
            list.erase(it);
            break;
        }
    return true;
}

}  // namespace engine
