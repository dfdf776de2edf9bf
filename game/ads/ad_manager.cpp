/*
 * Decides when the two ad units are visible. Start subscribes to scene changes, pausing and
 * completion, and each event shows or hides AdBanner_ and AdRect_, with delays on some shows. The
 * handlers keep no state of their own: the units hold it, and the latest event wins.
 */
#include "game/ads/ad_manager.h"

#include "engine/scene/reflect.h"
#include "game/ads/ad_banner.h"
#include "game/app/game_events.h"
#include "game/app/scene.h"

namespace game {

void AdManager::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Scene", Scene_);
    r.Field("Game", Game_);
    r.Field("_AdBanner", AdBanner_);
    r.Field("_AdRect", AdRect_);
}

void AdManager::Show(engine::Ref<AdBanner>& banner, float delay) {
    // A unit not set in the scene is skipped, so either may be absent.
    if (banner) banner->Show(delay);
}

void AdManager::Hide(engine::Ref<AdBanner>& banner) {
    // The zero delay applies at once and also cancels a delayed show still waiting in the unit.
    if (banner) banner->Hide(0);
}

void AdManager::Start() {
    if (Scene_)
        Scene_->CurrentAsObservable()
            .Subscribe([this](SceneEnum scene) {
                switch (scene) {
                    case SceneEnum::Title:
                    case SceneEnum::Menu:
                    case SceneEnum::Result:
                        // Only a return straight from Game waits kAfterGame; from elsewhere the
                        // banner shows immediately.
                        Show(AdBanner_, Scene_ && Scene_->Previous() == SceneEnum::Game ? kAfterGame : 0);
                        Hide(AdRect_);
                        break;
                    case SceneEnum::Album:
                    case SceneEnum::Ranking:
                    case SceneEnum::Report:
                    case SceneEnum::Setting:
                        Show(AdBanner_, kOverlay);
                        Hide(AdRect_);
                        break;
                    case SceneEnum::Game:
                    case SceneEnum::GameReset:
                        Hide(AdBanner_);
                        Hide(AdRect_);
                        break;
                    // Launch leaves both units as they are.
                    case SceneEnum::Launch: break;
                }
            })
            .AddTo(subscriptions_);
    // Without a game object only the scene rules apply.
    if (!Game_) return;
    Game_->OnChangedPause()
        .Subscribe([this](bool paused) {
            // The banner goes on resuming as well as on pausing, so it stays off during play.
            Hide(AdBanner_);
            if (paused)
                Show(AdRect_, kPause);
            else
                Hide(AdRect_);
        })
        .AddTo(subscriptions_);
    Game_->OnCompleted()
        .Subscribe([this] {
            Show(AdBanner_, kCompleted);
            Hide(AdRect_);
        })
        .AddTo(subscriptions_);
}

}  // namespace game
