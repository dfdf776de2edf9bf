/*
 * Wires one album photo to its buttons: a tap on the photo is passed on through tap_ with the
 * unlocked state, and the two links open their pages directly. The unlocked and interactable
 * states live in the button itself, not in this class. OnEnable decides which links are visible,
 * so the photo's data has to be set before it runs.
 */
#include "game/album/album_button_presenter.h"

#include "engine/core/node.h"
#include "engine/platform/application.h"
#include "engine/scene/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/app/app.h"
#include "game/localize/localize_script.h"
#include "game/ui/button_base.h"
#include "game/util/csharp_extension.h"

namespace game {

void AlbumButtonPresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Button", Button_);
    r.Field("LinkWikipedia", LinkWikipedia_);
    r.Field("LinkPhoto", LinkPhoto_);
    r.Field("LocalizedName", LocalizedName_);
    r.Field("CoinText", CoinText_);
    r.Field("Photo", Photo_);
    r.Field("_ID", ID_);
    r.Field("_Coin", Coin_);
    r.Field("URL", URL_);
    r.Field("WikipediaPageID", WikipediaPageID_);
}

void AlbumButtonPresenter::SetParts(const Parts& parts) {
    Button_ = parts.button;
    LinkWikipedia_ = parts.linkWikipedia;
    LinkPhoto_ = parts.linkPhoto;
    LocalizedName_ = parts.localizedName;
}

// Tries the text for the current language, then the one for the default language, then whichever
// text the lookup without a name finds; with none of them the name is empty.
std::string AlbumButtonPresenter::DisplayName() const {
    if (!LocalizedName_) return {};
    engine::Text* text = LocalizedName_->GetChildComponent<engine::Text>(LocalizeScript::LanguageCode());
    if (!text)
        text = LocalizedName_->GetChildComponent<engine::Text>(LocalizeScript::LanguageCodeDefault);
    if (!text) text = LocalizedName_->GetChildComponent<engine::Text>();
    return text ? text->GetText() : std::string();
}

// Without a button the photo counts as neither interactable nor unlocked, and the setters do
// nothing.
bool AlbumButtonPresenter::Interactable() const { return Button_ && !Button_->Disable(); }
void AlbumButtonPresenter::SetInteractable(bool value) {
    if (Button_) Button_->SetDisable(!value);
}
bool AlbumButtonPresenter::Unlocked() const { return Button_ && Button_->Toggle(); }
void AlbumButtonPresenter::SetUnlocked(bool value) {
    if (Button_) Button_->SetToggle(value);
}

void AlbumButtonPresenter::OnEnable() {
    if (Button_) {
        // Only the album unlocks a photo; a tap reports the state it found.
        Button_->SetPassiveToggle(true);
        // The toggle is read at the tap, before the album reacts, so a tap that leads to a
        // purchase still reports false.
        Button_->OnTap().Subscribe([this] { tap_.OnNext(Unlocked()); }).AddTo(Disposer_);
    }
    if (LinkWikipedia_) {
        // An id that does not resolve to a positive page number hides the link.
        const bool has_article = App::GetWikipediaPageID(WikipediaPageID_) > 0;
        LinkWikipedia_->GetNode()->SetActive(has_article);
        if (has_article)
            LinkWikipedia_->OnTap()
                .Subscribe([this] { App::OpenWikipedia(WikipediaPageID_); })
                .AddTo(Disposer_);
    }
    if (LinkPhoto_) {
        // A photo without a known source page offers no link rather than one that opens nothing.
        const bool has_source = !CSharpExtension::IsNullOrWhiteSpace(URL_);
        LinkPhoto_->GetNode()->SetActive(has_source);
        // The page opens 0.1 seconds after the tap, with the URL_ held at that time.
        if (has_source)
            LinkPhoto_->OnTap()
                .Delay(0.1)
                .Subscribe([this] { engine::Application::OpenURL(URL_); })
                .AddTo(Disposer_);
    }
}

void AlbumButtonPresenter::OnDisable() { Disposer_.Clear(); }

}  // namespace game
