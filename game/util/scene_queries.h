#pragma once
// Queries over objects and the active scene that know about destruction.

#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

// The object, or null once it has been destroyed (a Ref still reads its object until the end
// of the frame in which Destroy was called).
template <class T>
T* AliveOrNull(T* object) {
    return object && !static_cast<const engine::Object*>(object)->IsDestroying() ? object : nullptr;
}
template <class T>
T* AliveOrNull(const engine::Ref<T>& object) {
    return AliveOrNull(object.Get());
}

// Every component of type T (any class or interface) in the active scene, inactive ones
// included: root by root, each node's components before its children's, depth first.
template <class T>
std::vector<T*> ComponentsInActiveScene() {
    engine::Scene* scene = engine::Scene::Active();
    return scene ? scene->GetComponentsInScene<T>() : std::vector<T*>{};
}

}  // namespace game
