#pragma once
// The button that opens the encyclopedia article of the selected region. It slides and fades
// in when a region with an article is selected and out again when the selection goes.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/button_base.h"
#include "rx/composite_disposable.h"

namespace game {

class MapPiecePresenter;

class WikipediaButton : public engine::Component {
    ENGINE_COMPONENT(WikipediaButton)

  public:
    static constexpr float kSwapWait = 0.125f;  // a shown button hides this long before the next
    static constexpr float kShowSeconds = 0.25f;
    static constexpr float kHideSeconds = 0.125f;
    static constexpr float kOpenDelay = 0.1f;  // the tap's feedback plays before the app leaves

    void Reflect(engine::Reflector& r) override;

    // Shows the button for a page list ("ja,123,en,456"); `article` ("lang:Title") stands in
    // when the list has no id for the current language. Without either the button stays hidden.
    void Show(std::string_view page_id_csv, std::string_view article = {});
    // The region's page list, else its map-data article in the current language, else in English.
    void Show(const MapPiecePresenter& region);
    void Hide();
    bool Shown() const { return shown_; }

    // "lang:Title" for `lang` from a list "en:Title|ja:Title", else the English one, else empty.
    static std::string ArticleFor(std::string_view articles, std::string_view lang);

    void SetParts(ButtonBase* button, engine::CanvasGroup* group) {
        Button_ = button;
        CanvasGroup_ = group;
    }
    void SetPositions(engine::Vector2 show, engine::Vector2 hide) {
        ShowPosition_ = show;
        HidePosition_ = hide;
    }

  protected:
    void OnDisable() override;

  private:
    void Appear(std::string csv, std::string article);
    void Animate(float fromAlpha, float toAlpha, engine::Vector2 from, engine::Vector2 to, float seconds,
                 bool deactivateAtEnd);

    engine::Ref<ButtonBase> Button_;
    engine::Ref<engine::CanvasGroup> CanvasGroup_;
    engine::Vector2 ShowPosition_;
    engine::Vector2 HidePosition_;
    rx::CompositeDisposable WikipediaDisposer;
    bool shown_ = false;
};

}  // namespace game
