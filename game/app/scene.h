#pragma once
// The screen state: which screen is current and which was current before. Screen presenters
// observe it and show or hide themselves; presenters and buttons change it with Set.
//
// It starts at Launch and moves to the configured first screen (`_SceneInspector`) on its first
// frame. That Start runs after App's, whose first frame lets every presenter subscribe to
// OnChange, so no one misses the first screen.

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "game/app/scene_enum.h"
#include "game/util/execution_order.h"
#include "rx/reactive_property.h"

namespace game {

class Scene : public engine::Component {
    ENGINE_COMPONENT(Scene)

  public:
    int ExecutionOrder() const override { return game::ExecutionOrder::Scene; }
    void Reflect(engine::Reflector& r) override;

    SceneEnum Current() const { return Scene_.Value(); }
    void SetCurrent(SceneEnum scene) { Set(scene); }
    // The screen before the last change; Launch at first.
    SceneEnum Previous() const { return Previous_; }

    // Nothing when `scene` is current. Otherwise Previous takes the current screen, then the
    // observers hear the new one (and may read Previous while they do).
    void Set(SceneEnum scene);

    // Later changes only; the current screen is not replayed on subscription.
    rx::Observable<SceneEnum> OnChange() const { return Scene_.Changes(); }
    // The current screen at once, then every change.
    rx::Observable<SceneEnum> CurrentAsObservable() const { return Scene_; }

    static bool IsOverlay(SceneEnum scene) {
        return scene >= SceneEnum::Album && scene <= SceneEnum::Setting;
    }
    bool CurrentIsOverlay() const { return IsOverlay(Current()); }
    bool PreviousIsOverlay() const { return IsOverlay(Previous()); }

    SceneEnum SceneInspector() const { return SceneInspector_; }
    void SetSceneInspector(SceneEnum scene) { SceneInspector_ = scene; }

  protected:
    void Start() override;

  private:
    // Not scene data: the state always starts at Launch, so the first Set is a change that
    // every observer hears.
    rx::ReactiveProperty<SceneEnum> Scene_{SceneEnum::Launch};
    SceneEnum SceneInspector_ = SceneEnum::Launch;
    SceneEnum Previous_ = SceneEnum::Launch;
};

}  // namespace game
