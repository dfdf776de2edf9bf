#pragma once
// The title screen: play, more apps, and quitting with the device back key.

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "game/app/app.h"
#include "game/app/header_presenter.h"
#include "game/app/initializable.h"
#include "game/app/scene.h"
#include "game/ui/button_base.h"
#include "game/ui/canvas_transition.h"
#include "rx/composite_disposable.h"

namespace game {

class TitlePresenter : public engine::Component, public IInitializable {
    ENGINE_COMPONENT(TitlePresenter)

  public:
    void Reflect(engine::Reflector& r) override;
    void Initialize() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Ref<App> App_;
    engine::Ref<Scene> Scene_;
    engine::Ref<HeaderPresenter> Header_;
    engine::Ref<CanvasTransition> Transition_;
    engine::Ref<ButtonBase> Play_;
    engine::Ref<ButtonBase> MoreApps_;
    rx::CompositeDisposable Disposer;
};

}  // namespace game
