#pragma once
// A component type with one instance that is found on first use and cached:
//
//   class SoundBank : public game::ComponentSingleton<SoundBank> { ... };
//   SoundBank* bank = SoundBank::Instance();
//
// The search covers the active scene, inactive nodes included, and skips nodes whose hide
// flags are exactly NotEditable or exactly HideAndDontSave (internal objects, not scene
// content). Once the cached instance is destroyed the next call searches again.

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

template <class T>
class ComponentSingleton : public engine::Component {
  public:
    // The instance, or null when the scene has none.
    static T* Instance() {
        if (T* cached = instance_.Get(); cached && !cached->IsDestroying()) return cached;
        instance_ = Find();
        return instance_.Get();
    }

  private:
    static T* Find() {
        engine::Scene* scene = engine::Scene::Active();
        if (!scene) return nullptr;
        for (T* candidate : scene->GetComponentsInScene<T>()) {
            if (candidate->IsDestroying()) continue;
            const int flags = candidate->GetNode()->GetHideFlags();
            if (flags == engine::NotEditable || flags == engine::HideAndDontSave) continue;
            return candidate;
        }
        return nullptr;
    }

    static inline engine::Ref<T> instance_;
};

}  // namespace game
