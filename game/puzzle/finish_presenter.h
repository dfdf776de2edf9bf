#pragma once
// The completion banner: it bursts in, bursts away, and leaves a pulsing continue button.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/app/screen_frame.h"
#include "game/ui/button_base.h"
#include "rx/composite_disposable.h"

namespace game {

class FinishPresenter : public engine::Component {
    ENGINE_COMPONENT(FinishPresenter)

  public:
    void Reflect(engine::Reflector& r) override;
    void Initialize() {}
    void Show(std::function<void()> callback);
    void Hide();

    // Where the continue button rises to above the footer; with a footer, its height sets it.
    void SetFooterHeight(float height) { FooterHeight_ = height; }
    void SetFooter(ScreenFooter* footer) { Footer_ = footer; }
    struct Parts {
        ButtonBase* quit = nullptr;
        engine::RectTransform* quitLayer = nullptr;
        engine::RectTransform* bg = nullptr;
        engine::RectTransform* message = nullptr;
        engine::CanvasGroup* belt = nullptr;
    };
    void SetParts(const Parts& p);

  private:
    void ScaleTo(engine::RectTransform* rect, float from, float to);
    void StopRing();

    engine::Ref<ButtonBase> QuitButton_;
    engine::Ref<engine::RectTransform> QuitLayer_;
    engine::Ref<engine::RectTransform> QuitCircleRect_;
    engine::Ref<engine::UiImage> QuitCircleImage_;
    engine::Ref<engine::CanvasGroup> BeltCanvasG_;
    engine::Ref<engine::RectTransform> BGRect_;
    engine::Ref<engine::RectTransform> MessageRect_;
    engine::Ref<ScreenFooter> Footer_;
    float FooterHeight_ = 0;
    rx::CompositeDisposable Disposer;
};

}  // namespace game
