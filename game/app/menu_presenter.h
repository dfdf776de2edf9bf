/*
 * Declares the menu's presenter, whose calls come in a fixed order: wiring, then Initialize, then
 * CanvasOnEnable and CanvasOnDisable in turns as the menu comes and goes. The footer's ranking
 * button reads the selected stage from here.
 */
#pragma once
// The stage menu: a scrolling list of stage buttons. It holds the selected stage.

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/scroll_rect.h"
#include "game/app/header_presenter.h"
#include "game/app/initializable.h"
#include "game/app/menu_button_presenter.h"
#include "game/app/screen_frame.h"
#include "game/app/scene.h"
#include "game/puzzle/stage_script.h"
#include "game/ui/canvas_transition.h"
#include "game/ui/safe_area_script.h"
#include "rx/composite_disposable.h"

namespace game {

class MenuPresenter : public engine::Component, public IInitializable {
    ENGINE_COMPONENT(MenuPresenter)

  public:
    void Reflect(engine::Reflector& r) override;
    void Initialize() override;

    // Returns the cached list by reference; the raw pointers do not own the buttons.
    const std::vector<MenuButtonPresenter*>& Buttons();
    // Null until a stage is tapped or set, and again once the menu is next shown.
    StageScript* SelectedStage() const { return SelectedStage_.Get(); }
    void SetSelectedStage(StageScript* stage) { SelectedStage_ = stage; }
    // Does not clear earlier subscriptions, so calling it twice without CanvasOnDisable between
    // would handle each tap twice.
    void CanvasOnEnable();
    void CanvasOnDisable() { Disposer.Clear(); }

    // Call before Initialize, which reads the scene and transition once.
    void SetParts(Scene* scene, HeaderPresenter* header, engine::ScrollRect* scroll,
                  CanvasTransition* transition) {
        Scene_ = scene;
        Header_ = header;
        Scroll_ = scroll;
        Transition_ = transition;
    }
    // The list is fitted between the header and this footer, within the safe area's height.
    void SetFooter(ScreenFooter* footer, SafeAreaScript* safeArea) {
        Footer_ = footer;
        SafeArea_ = safeArea;
    }

  protected:
    void Start() override;

  private:
    void OnScreen(SceneEnum current, SceneEnum previous);

    engine::Ref<Scene> Scene_;
    engine::Ref<HeaderPresenter> Header_;
    engine::Ref<ScreenFooter> Footer_;
    engine::Ref<SafeAreaScript> SafeArea_;
    engine::Ref<engine::ScrollRect> Scroll_;
    engine::Ref<CanvasTransition> Transition_;
    rx::CompositeDisposable Disposer;
    std::vector<MenuButtonPresenter*> Buttons_;
    // Separate from the list, so a search that found nothing is not repeated.
    bool buttonsFound_ = false;
    engine::Ref<StageScript> SelectedStage_;
};

}  // namespace game
