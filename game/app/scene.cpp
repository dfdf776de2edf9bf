#include "game/app/scene.h"

#include "game/util/editor_extension.h"

namespace game {

void Scene::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("_SceneInspector", SceneInspector_);
}

void Scene::Set(SceneEnum scene) {
    if (scene == Scene_.Value()) return;
    Previous_ = Scene_.Value();
    Scene_.SetValue(scene);
}

void Scene::Start() {
    Set(SceneInspector_);
    // An editor shows the live screen in the field it was configured by.
    if (EditorExtension::IsEditor())
        Scene_.Changes().Subscribe([this](const SceneEnum& s) { SceneInspector_ = s; });
}

}  // namespace game
