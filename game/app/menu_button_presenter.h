/*
 * Ties a stage to the button that starts it: MenuPresenter subscribes to OnTap, reads GetStage
 * when a tap arrives and calls UpdateView to refresh the look.
 */
#pragma once
// One stage button of the menu: locked or not, best stars and best time.

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"
#include "game/binding/setter_base.h"
#include "game/puzzle/stage_script.h"
#include "game/ui/button_base.h"
#include "rx/observable.h"

namespace game {

class MenuButtonPresenter : public engine::Component {
    ENGINE_COMPONENT(MenuButtonPresenter)

  public:
    void Reflect(engine::Reflector& r) override;
    // Reads Button_ when called, so a subscription made earlier does not follow a button set
    // later.
    rx::Observable<rx::Unit> OnTap() const { return Button_ ? Button_->OnTap() : rx::Observable<rx::Unit>(); }
    StageScript* GetStage() const { return Stage_.Get(); }
    ButtonBase* Button() const { return Button_.Get(); }
    void UpdateView();

    // Stars may be left null and are then skipped. This does not redraw; call UpdateView
    // afterwards.
    void SetParts(StageScript* stage, ButtonBase* button, engine::Text* bestTime,
                  SetterBase* star1 = nullptr, SetterBase* star2 = nullptr, SetterBase* star3 = nullptr) {
        Stage_ = stage;
        Button_ = button;
        BestTime_ = bestTime;
        Star1_ = star1;
        Star2_ = star2;
        Star3_ = star3;
    }

  private:
    engine::Ref<StageScript> Stage_;
    engine::Ref<ButtonBase> Button_;
    engine::Ref<engine::Text> BestTime_;
    engine::Ref<SetterBase> Star1_;
    engine::Ref<SetterBase> Star2_;
    engine::Ref<SetterBase> Star3_;
};

}  // namespace game
