/*
 * Shows, swaps and hides the article button. Show always hides first, then Appear runs at once or,
 * if the button was up, after the swap wait. The tap subscription and the pending timers all live
 * in WikipediaDisposer, so clearing it cancels whatever is still outstanding. Both transitions go
 * through Animate, which moves the button and fades its group under one tween id.
 */
#include "game/puzzle/wikipedia_button.h"

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/reflect.h"
#include "game/app/app.h"
#include "game/localize/localize_script.h"
#include "game/puzzle/map_piece_presenter.h"
#include "rx/time_streams.h"
#include "tween/library.h"
#include "tween/tweener.h"

namespace game {

void WikipediaButton::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Button", Button_);
    r.Field("CanvasGroup", CanvasGroup_);
    r.Field("ShowPosition", ShowPosition_);
    r.Field("HidePosition", HidePosition_);
}

// For "en:Cat|ja:Neko", "ja" returns "ja:Neko", while "fr" runs through the whole list and returns
// the remembered "en:Cat". The result keeps its language prefix.
std::string WikipediaButton::ArticleFor(std::string_view articles, std::string_view lang) {
    std::string english;
    while (!articles.empty()) {
        const auto bar = articles.find('|');
        const std::string_view item = articles.substr(0, bar);
        articles = bar == std::string_view::npos ? std::string_view() : articles.substr(bar + 1);
        const auto colon = item.find(':');
        // Items with no colon or with nothing after it are passed over, so "ja:" still falls back
        // to English.
        if (colon == std::string_view::npos || colon + 1 == item.size()) continue;
        const std::string_view code = item.substr(0, colon);
        if (code == lang) return std::string(item);
        if (code == "en" && english.empty()) english = std::string(item);
    }
    return english;
}

void WikipediaButton::Show(const MapPiecePresenter& region) {
    Show(region.GetWikipediaPageID(), ArticleFor(region.Articles(), LocalizeScript::LanguageCode()));
}

void WikipediaButton::Show(std::string_view page_id_csv, std::string_view article) {
    // Read before Hide, which resets the flag.
    const bool wait = shown_;
    Hide();
    // Tested after Hide, so choosing a region without an article still takes the old button away.
    if (App::WikipediaUrl(page_id_csv, article).empty()) return;
    std::string csv(page_id_csv), title(article);
    if (!wait) {
        Appear(std::move(csv), std::move(title));
        return;
    }
    // Lets the old button finish leaving; a Hide during the wait drops this timer through the
    // disposer.
    rx::Timer(kSwapWait)
        .Subscribe([this, csv = std::move(csv), title = std::move(title)](std::int64_t) { Appear(csv, title); })
        .AddTo(WikipediaDisposer);
}

void WikipediaButton::Appear(std::string csv, std::string article) {
    if (!Button_) return;
    shown_ = true;
    Button_->GetNode()->SetActive(true);
    Button_->SetDisable(false);
    Animate(0, 1, HidePosition_, ShowPosition_, kShowSeconds, false);
    Button_->OnTap()
        .Subscribe([this, csv = std::move(csv), article = std::move(article)] {
            // The strings are copied into the timer because the tap handler may run again. Hiding
            // within the delay also cancels the opening.
            rx::Timer(kOpenDelay)
                .Subscribe([csv, article](std::int64_t) { App::OpenWikipedia(csv, article); })
                .AddTo(WikipediaDisposer);
        })
        .AddTo(WikipediaDisposer);
}

void WikipediaButton::Hide() {
    // A show waiting out the swap is dropped too.
    WikipediaDisposer.Clear();
    if (!shown_) return;
    shown_ = false;
    if (!Button_) return;
    Button_->SetDisable(true);
    Animate(1, 0, ShowPosition_, HidePosition_, kHideSeconds, true);
}

void WikipediaButton::Animate(float fromAlpha, float toAlpha, engine::Vector2 from, engine::Vector2 to,
                              float seconds, bool deactivateAtEnd) {
    engine::RectTransform* rect = Button_->GetRectTransform();
    const auto id = static_cast<tween::TargetId>(rect->InstanceId());
    tween::Kill(id, true);
    // The callbacks hold references and test them at each step instead of keeping raw pointers.
    engine::Ref<engine::RectTransform> r(rect);
    engine::Ref<engine::CanvasGroup> g(CanvasGroup_.Get());
    // The start pose is set directly, as the tweens are given only their end values.
    rect->SetAnchoredPosition(from);
    if (g) g->SetAlpha(fromAlpha);
    tween::To<engine::Vector2>([r] { return r ? r->AnchoredPosition() : engine::Vector2(); },
                               [r](const engine::Vector2& p) {
                                   if (r) r->SetAnchoredPosition(p);
                               },
                               to, seconds)
        .SetTarget(id);
    auto fade = tween::To<float>([g] { return g ? g->Alpha() : 0.0f; },
                                 [g](const float& a) {
                                     if (g) g->SetAlpha(a);
                                 },
                                 toAlpha, seconds)
                    .SetTarget(id);
    // Only hiding switches the node off, and only once the fade has completed, so the button stays
    // visible on its way out.
    if (deactivateAtEnd)
        fade.OnComplete([r] {
            if (r) r->GetNode()->SetActive(false);
        });
}

// Takes the button away without a transition and resets the flag, so the next Show appears without
// the swap wait.
void WikipediaButton::OnDisable() {
    WikipediaDisposer.Clear();
    if (Button_) tween::Kill(static_cast<tween::TargetId>(Button_->GetRectTransform()->InstanceId()), true);
    if (shown_ && Button_) Button_->GetNode()->SetActive(false);
    shown_ = false;
}

}  // namespace game
