#pragma once
// The settings screen (an overlay): outbound links, the licence view and the remove-ad flow (a
// confirmation, then the rewarded advertisement whose reward window turns advertising off).
// Sound, vibration, language and name controls are bound in the scene and carry no code here.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "game/app/initializable.h"
#include "rx/composite_disposable.h"

namespace engine {
class Node;
}

namespace game {

class AdReward;
class App;
class ButtonBase;
class CanvasTransition;
class DialogPresenter;
class Scene;
class ScreenHeader;

class SettingPresenter : public engine::Component, public IInitializable {
    ENGINE_COMPONENT(SettingPresenter)

  public:
    void Reflect(engine::Reflector& r) override;
    void Initialize() override;

    struct Parts {
        App* app = nullptr;
        Scene* scene = nullptr;
        ScreenHeader* header = nullptr;
        engine::Node* licenceView = nullptr;
        DialogPresenter* removeAdDialog = nullptr;
        AdReward* adReward = nullptr;
        CanvasTransition* transition = nullptr;
        ButtonBase* moreApps = nullptr;
        ButtonBase* twitter = nullptr;
        ButtonBase* review = nullptr;
        ButtonBase* removeAd = nullptr;
        ButtonBase* license = nullptr;
    };
    void SetParts(const Parts& parts);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void RemoveAd();

    engine::Ref<App> App_;
    engine::Ref<Scene> Scene_;
    engine::Ref<ScreenHeader> Header_;
    engine::Ref<engine::Node> LicenceView_;
    engine::Ref<DialogPresenter> RemoveAdDialog_;
    engine::Ref<AdReward> AdReward_;
    engine::Ref<CanvasTransition> Transition_;
    engine::Ref<ButtonBase> MoreApps_;
    engine::Ref<ButtonBase> Twitter_;
    engine::Ref<ButtonBase> Review_;
    engine::Ref<ButtonBase> RemoveAd_;
    engine::Ref<ButtonBase> License_;
    rx::CompositeDisposable Disposer_;
    rx::CompositeDisposable DisposerAd_;
    rx::CompositeDisposable screen_;  // the screen state, for the application's life
};

}  // namespace game
