/*
 * Declares a pause panel that gets its parts from reflection or SetParts, is put away by
 * Initialize, and is then opened by Show, which hands the chosen Answer to its callback.
 */
#pragma once
// The pause overlay: resume (also the device back key), quit and retry.

#include <functional>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "game/app/header_presenter.h"
#include "game/ui/button_base.h"
#include "game/ui/canvas_transition.h"
#include "rx/composite_disposable.h"

namespace game {

class PausePresenter : public engine::Component {
    ENGINE_COMPONENT(PausePresenter)

  public:
    // The callback gets these as plain ints; Resume is 0, so zero is a real answer and must not be
    // read as "none".
    enum Answer { Resume = 0, Quit = 1, Retry = 2 };

    void Reflect(engine::Reflector& r) override;
    void Initialize();
    void Show(std::function<void(int)> callback);

    struct Parts {
        HeaderPresenter* header = nullptr;
        CanvasTransition* transition = nullptr;
        ButtonBase* resume = nullptr;
        ButtonBase* quit = nullptr;
        ButtonBase* retry = nullptr;
    };
    void SetParts(const Parts& p);

  private:
    void Hide();

    engine::Ref<HeaderPresenter> Header_;
    engine::Ref<CanvasTransition> Transition_;
    engine::Ref<ButtonBase> ResumeButton_;
    engine::Ref<ButtonBase> QuitButton_;
    engine::Ref<ButtonBase> RetryButton_;
    // Filled by Show, and emptied by Hide and at the start of the next Show.
    rx::CompositeDisposable Disposer;
};

}  // namespace game
