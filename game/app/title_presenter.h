/*
 * Declares the title screen component, whose references come either from scene data through
 * Reflect or from code through SetParts. They must be in place before Initialize and OnEnable run,
 * since both check them once and skip the subscriptions whose source is null. After that, scene
 * changes drive the transition, and taps received while enabled drive the scene.
 */
#pragma once
// The title screen: play, more apps, the rewarded advertisement that turns advertising off for a
// while, and quitting with the device back key.

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "game/ads/ad_reward.h"
#include "game/app/app.h"
#include "game/app/header_presenter.h"
#include "game/app/initializable.h"
#include "game/app/scene.h"
#include "game/ui/button_base.h"
#include "game/ui/canvas_transition.h"
#include "game/ui/dialog_presenter.h"
#include "rx/composite_disposable.h"

namespace game {

// Without a scene or a transition, Initialize does nothing and the screen is never shown or hidden
// from here; without a header, the vertical offset is 0 and the back key is not heard.
class TitlePresenter : public engine::Component, public IInitializable {
    ENGINE_COMPONENT(TitlePresenter)

  public:
    void Reflect(engine::Reflector& r) override;
    void Initialize() override;

    // Wiring for scenes built in code.
    struct Parts {
        App* app = nullptr;
        Scene* scene = nullptr;
        HeaderPresenter* header = nullptr;
        CanvasTransition* transition = nullptr;
        ButtonBase* play = nullptr;
        ButtonBase* moreApps = nullptr;
        ButtonBase* removeAd = nullptr;
        DialogPresenter* removeAdDialog = nullptr;
        AdReward* adReward = nullptr;
    };
    // Replaces every reference, so a part left out of p clears one set earlier. Existing
    // subscriptions are not rebuilt.
    void SetParts(const Parts& p) {
        App_ = p.app;
        Scene_ = p.scene;
        Header_ = p.header;
        Transition_ = p.transition;
        Play_ = p.play;
        MoreApps_ = p.moreApps;
        RemoveAd_ = p.removeAd;
        RemoveAdDialog_ = p.removeAdDialog;
        AdReward_ = p.adReward;
    }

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
    engine::Ref<ButtonBase> RemoveAd_;
    engine::Ref<DialogPresenter> RemoveAdDialog_;
    engine::Ref<AdReward> AdReward_;
    // Button and back key subscriptions, refilled on each enable.
    rx::CompositeDisposable Disposer;
    // Passed to the remove-ad flow on a tap and cleared on disable.
    rx::CompositeDisposable DisposerAd;
};

}  // namespace game
