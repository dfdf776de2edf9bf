#pragma once
// Places the two banners: the main one follows the screen and the completion of a game, the
// second one is shown only while a game is paused.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "game/ads/ad_banner.h"
#include "game/app/game_events.h"
#include "game/app/scene.h"
#include "rx/composite_disposable.h"

namespace game {

class AdManager : public engine::Component {
    ENGINE_COMPONENT(AdManager)

  public:
    static constexpr float kAfterGame = 1.0f;
    static constexpr float kOverlay = 0.5f;
    static constexpr float kPause = 0.5f;
    static constexpr float kCompleted = 3.0f;

    void Reflect(engine::Reflector& r) override;
    void SetParts(Scene* scene, GameEvents* game, AdBanner* banner, AdBanner* rect) {
        Scene_ = scene;
        Game_ = game;
        AdBanner_ = banner;
        AdRect_ = rect;
    }

  protected:
    void Start() override;

  private:
    void Show(engine::Ref<AdBanner>& banner, float delay);
    void Hide(engine::Ref<AdBanner>& banner);

    engine::Ref<Scene> Scene_;
    engine::Ref<GameEvents> Game_;
    engine::Ref<AdBanner> AdBanner_;
    engine::Ref<AdBanner> AdRect_;
    rx::CompositeDisposable subscriptions_;  // for the application's life
};

}  // namespace game
