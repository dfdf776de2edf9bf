#pragma once
// The bar at the top of every screen. It follows the screen state: height, logo look, coin
// counter, back and close buttons, the device back key and the photo's name label; during
// play it slides up out of view and is deactivated.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "game/album/photo_presenter.h"
#include "game/app/coin_presenter.h"
#include "game/app/scene.h"
#include "game/app/scene_enum.h"
#include "game/app/screen_frame.h"
#include "game/binding/setter_base.h"
#include "game/device/android_back_button.h"
#include "game/ui/button_base.h"
#include "game/ui/safe_area_script.h"
#include "rx/composite_disposable.h"
#include "rx/observable.h"
#include "rx/unit.h"
#include "tween/ease.h"

namespace game {

class HeaderPresenter : public ScreenHeader {
    ENGINE_COMPONENT(HeaderPresenter)

  public:
    void Reflect(engine::Reflector& r) override;

    float HeightLow() const override { return HeightLow_; }
    float HeightHigh() const override { return HeightHigh_; }
    float GetHeight(bool high) const { return high ? HeightHigh_ : HeightLow_; }

    // The back button's taps merged with the device back key's.
    rx::Observable<rx::Unit> OnTapBackButton() const;
    // The close button's taps merged with the device back key's.
    rx::Observable<rx::Unit> OnTapCloseButton() const override;
    void SetAndroidButton(bool enable) override;
    void UpdateScene();

    // Wiring for scenes built in code.
    struct Parts {
        Scene* scene = nullptr;
        SafeAreaScript* safeArea = nullptr;
        PhotoPresenter* photo = nullptr;
        ButtonBase* back = nullptr;
        ButtonBase* close = nullptr;
        AndroidBackButton* android = nullptr;
        CoinPresenter* coin = nullptr;
        SetterBase* logo = nullptr;
    };
    void SetParts(const Parts& parts);
    void SetHeights(float low, float high) {
        HeightLow_ = low;
        HeightHigh_ = high;
    }

  protected:
    void Start() override;

  private:
    void SetPositionAndSize(float y, float height, float time, tween::Ease ease, bool active,
                            bool skip_tween);
    void ResizePhoto();

    float HeightLow_ = 200;
    float HeightHigh_ = 600;
    tween::Ease EaseType_ = tween::Ease::OutQuad;
    float EaseTime_ = 0.25f;
    engine::Ref<Scene> Scene_;
    engine::Ref<SafeAreaScript> SafeArea_;
    engine::Ref<PhotoPresenter> Photo_;
    engine::Ref<ButtonBase> BackButton_;
    engine::Ref<ButtonBase> CloseButton_;
    engine::Ref<AndroidBackButton> BackButtonAndroid_;
    engine::Ref<CoinPresenter> Coin_;
    engine::Ref<SetterBase> Logo_;
    rx::CompositeDisposable disposer_;
};

}  // namespace game
