#pragma once
// The album screen (an overlay): a scrolling grid of photo buttons. Coins unlock photos one by
// one after a confirmation; an unlocked photo opens large behind the header. The unlocked set
// is a bit set under "AlbumUnlocked" in the encrypted preferences; photo 0 is always free.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "game/app/initializable.h"
#include "rx/composite_disposable.h"

namespace engine {
class Node;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class AlbumButtonPresenter;
class BindingIntBase;
class CanvasTransition;
class DialogPresenter;
class PhotoModel;
class SafeAreaScript;
class Scene;
class ScreenFooter;
class ScreenHeader;
class SetterBase;

class AlbumPresenter : public engine::Component, public IInitializable {
    ENGINE_COMPONENT(AlbumPresenter)

  public:
    static constexpr const char* key_unlocked = "AlbumUnlocked";

    void Reflect(engine::Reflector& r) override;
    void Initialize() override;

    const std::vector<AlbumButtonPresenter*>& Buttons();
    std::string GetDisplayName(std::int32_t id);
    // Unlocked share of the photos in percent, rounded half up.
    int GetCompleteRate();
    void UpdateNumberText();
    void LoadUnlockedData();
    void SaveUnlockedData();
    // The stored set with bit 0 set, at least min_length long (missing photos locked).
    static std::vector<bool> GetUnlockedData(std::size_t min_length);
    static void SetUnlockedData(const std::vector<bool>& bits);
    rx::CompositeDisposable& Disposer() { return Disposer_; }

    struct Parts {
        Scene* scene = nullptr;
        ScreenHeader* header = nullptr;
        ScreenFooter* footer = nullptr;
        SafeAreaScript* safeArea = nullptr;
        PhotoModel* photo = nullptr;
        DialogPresenter* dialog = nullptr;
        BindingIntBase* coin = nullptr;
        engine::Node* buttonsRoot = nullptr;
        CanvasTransition* transition = nullptr;
        engine::ScrollRect* scroll = nullptr;
        engine::Text* number = nullptr;
        SetterBase* sound = nullptr;
        SetterBase* vibrate = nullptr;
    };
    void SetParts(const Parts& parts);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::size_t BitCount();
    void OnTapPhoto(AlbumButtonPresenter* button, bool unlocked);
    void Unlock(AlbumButtonPresenter* button);
    void UpdateInteractable();

    engine::Ref<Scene> Scene_;
    engine::Ref<ScreenHeader> Header_;
    engine::Ref<ScreenFooter> Footer_;
    engine::Ref<SafeAreaScript> SafeArea_;
    engine::Ref<PhotoModel> Photo_;
    engine::Ref<DialogPresenter> Dialog_;
    engine::Ref<BindingIntBase> Coin_;
    engine::Ref<engine::Node> ButtonsRoot_;
    engine::Ref<CanvasTransition> Transition_;
    engine::Ref<engine::ScrollRect> Scroll_;
    engine::Ref<engine::Text> Number_;
    engine::Ref<SetterBase> Sound_;
    engine::Ref<SetterBase> Vibrate_;
    std::vector<AlbumButtonPresenter*> Buttons_;
    std::vector<engine::Ref<AlbumButtonPresenter>> buttonRefs_;
    bool buttonsLooked_ = false;
    rx::CompositeDisposable Disposer_;
    rx::CompositeDisposable screen_;  // the screen state, for the life of the application
};

}  // namespace game
