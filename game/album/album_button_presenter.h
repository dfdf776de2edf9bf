#pragma once
// One photo of the album: its button (whose Toggle is the unlocked flag, flipped only by the
// album), its price, its localized name and its two links (the place's article and the photo's
// source page).

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "rx/composite_disposable.h"
#include "rx/observable.h"
#include "rx/subject.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

class ButtonBase;
class LocalizeScript;

class AlbumButtonPresenter : public engine::Component {
    ENGINE_COMPONENT(AlbumButtonPresenter)

  public:
    void Reflect(engine::Reflector& r) override;

    // On each tap: whether the photo was unlocked at that moment.
    rx::Observable<bool> OnTap() const { return tap_.AsObservable(); }
    // The name's text in the current language (the default language's, then any shown one).
    std::string DisplayName() const;
    bool Interactable() const;
    void SetInteractable(bool value);
    bool Unlocked() const;
    void SetUnlocked(bool value);
    std::int32_t Coin() const { return Coin_; }
    std::int32_t ID() const { return ID_; }
    rx::CompositeDisposable& Disposer() { return Disposer_; }

    struct Parts {
        ButtonBase* button = nullptr;
        ButtonBase* linkWikipedia = nullptr;
        ButtonBase* linkPhoto = nullptr;
        LocalizeScript* localizedName = nullptr;
    };
    void SetParts(const Parts& parts);
    void SetPhoto(std::int32_t id, std::int32_t coin, std::string url, std::string wikipedia) {
        ID_ = id;
        Coin_ = coin;
        URL_ = std::move(url);
        WikipediaPageID_ = std::move(wikipedia);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Ref<ButtonBase> Button_;
    engine::Ref<ButtonBase> LinkWikipedia_;
    engine::Ref<ButtonBase> LinkPhoto_;
    engine::Ref<LocalizeScript> LocalizedName_;
    engine::Ref<engine::Text> CoinText_;
    engine::Ref<engine::UiImage> Photo_;
    std::int32_t ID_ = 0;
    std::int32_t Coin_ = 0;
    std::string URL_;
    std::string WikipediaPageID_;
    rx::CompositeDisposable Disposer_;
    rx::Subject<bool> tap_;
};

}  // namespace game
