#pragma once
// The report screen (an overlay): a scrolling page of the player's records. Closing it returns
// to the screen it was opened from, also after a visit to the totals ranking from it.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "game/app/initializable.h"
#include "game/app/scene_enum.h"
#include "rx/composite_disposable.h"

namespace engine {
class ScrollRect;
}

namespace game {

class CanvasTransition;
class SafeAreaScript;
class Scene;
class ScreenFooter;
class ScreenHeader;

class ReportPresenter : public engine::Component, public IInitializable {
    ENGINE_COMPONENT(ReportPresenter)

  public:
    void Reflect(engine::Reflector& r) override;
    void Initialize() override;

    SceneEnum PreviousScene() const { return PreviousScene_; }

    struct Parts {
        Scene* scene = nullptr;
        ScreenHeader* header = nullptr;
        ScreenFooter* footer = nullptr;
        SafeAreaScript* safeArea = nullptr;
        CanvasTransition* transition = nullptr;
        engine::ScrollRect* scroll = nullptr;
    };
    void SetParts(const Parts& parts);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Ref<Scene> Scene_;
    engine::Ref<ScreenHeader> Header_;
    engine::Ref<ScreenFooter> Footer_;
    engine::Ref<SafeAreaScript> SafeArea_;
    engine::Ref<CanvasTransition> Transition_;
    engine::Ref<engine::ScrollRect> Scroll_;
    rx::CompositeDisposable Disposer_;
    rx::CompositeDisposable screen_;  // the screen state, for the application's life
    SceneEnum PreviousScene_ = SceneEnum::Menu;
};

}  // namespace game
