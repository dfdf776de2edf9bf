#include "engine/ui/ad_scene_surface.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "rx/main_thread_scheduler.h"

namespace engine::ads {

namespace {

// With equal anchors `size` is the node's own size; with anchors apart it is added to the span
// between them, which is why `Fill` passes zero.
void Place(Node* node, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
           Vector2 size) {
    RectTransform* rect = node->GetRectTransform();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
}

void Fill(Node* node) { Place(node, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}); }

UiImage* Panel(Node* node, Color color, bool rounded = false) {
    auto* image = node->AddComponent<UiImage>();
    if (rounded) {
        SpriteShape shape;
        shape.size = {64, 64};
        shape.radius = 20;
        // The picture is only 64 x 64; drawn as sliced, its corners of radius 20 keep their shape
        // on a button or dialog of any size.
        image->SetSprite(Sprite::Generate(shape));
        image->SetType(UiImage::ImageType::Sliced);
    }
    image->SetColor(color);
    return image;
}

// Fills its parent, so callers that want the text in a particular place create and position a node
// for it first.
Text* Label(Node* parent, const std::string& name, const std::string& text, int size,
            Color color, bool bold = false) {
    Node* node = parent->CreateChild(name);
    Fill(node);
    auto* label = node->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(TextAnchor::MiddleCenter);
    if (bold) label->SetFontStyle(FontStyle::Bold);
    label->SetColor(color);
    // Lets a click on the text reach the button or panel under it.
    label->SetRaycastTarget(false);
    return label;
}

Button* MakeButton(Node* parent, const std::string& name, const std::string& text,
                   Vector2 position, Vector2 size, Color color) {
    // `position` is measured from the parent's centre, with y upwards, so the buttons placed at
    // negative y sit in the lower half.
    Node* node = parent->CreateChild(name);
    Place(node, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    Panel(node, color, true);
    auto* button = node->AddComponent<Button>();
    // The button tints its image with its state colours, so they carry the button's colour.
    ColorBlock colors;
    // Pressed is 80 percent of the colour with alpha unchanged.
    const Color pressed{color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, color.a};
    colors.NormalColor = colors.HighlightedColor = colors.SelectedColor = color;
    colors.PressedColor = pressed;
    button->SetColors(colors);
    // The text size follows the height: a button 120 units high gets 120 * 0.42 = 50.4, cut to 50.
    Label(node, "Label", text, static_cast<int>(size.y * 0.42f), {1, 1, 1, 1}, true);
    return button;
}

// Canvas units per screen pixel under the overlay's scaler (1080 x 1920, expand).
float UnitsPerPixel() {
    // The smaller ratio wins, as in the canvas's expand mode. A 540 x 960 screen has scale 0.5,
    // hence 2 units per pixel; at 1080 x 2400 the width decides and the result is 1. A screen with
    // no size yields 1 instead of a division by zero.
    const float scale = std::min(static_cast<float>(Screen::Width()) / 1080.0f,
                                 static_cast<float>(Screen::Height()) / 1920.0f);
    return scale > 0 ? 1.0f / scale : 1.0f;
}

}  // namespace

SceneAdSurface::SceneAdSurface() = default;

SceneAdSurface::~SceneAdSurface() {
    // Stops the periodic refresh before its nodes go. Destroying the root takes the banners, the
    // ad and the consent form with it, as they are its children.
    countdown_.Dispose();
    if (root_) Object::Destroy(root_.Get());
}

Node* SceneAdSurface::Root() {
    // Reuses the overlay while the handle is valid; otherwise a new one is built below.
    if (root_) return root_.Get();
    Engine* engine = Engine::Current();
    // No engine is running, so there is no scene to build in; callers treat null as nothing to do.
    if (!engine) return nullptr;
    Node* root = engine->GetScene().CreateRoot("AdsOverlay");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    root->AddComponent<GraphicRaycaster>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // `UnitsPerPixel` repeats this resolution and the expand rule. Change them together, or
    // banners will no longer match their size in pixels.
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    root_ = root;
    return root;
}

void SceneAdSurface::AddBanner(std::uint64_t id, Vector2 sizePx, AdPosition position,
                               const std::string& label) {
    Node* root = Root();
    if (!root) return;
    Node* node = root->CreateChild("Banner" + std::to_string(id));
    const bool top = position == AdPosition::Top || position == AdPosition::TopLeft ||
                     position == AdPosition::TopRight;
    const bool center = position == AdPosition::Center;
    const float x = position == AdPosition::TopLeft || position == AdPosition::BottomLeft ? 0.0f
                    : position == AdPosition::TopRight || position == AdPosition::BottomRight
                        ? 1.0f
                        : 0.5f;
    // The pair x, y serves as both anchor and pivot, which puts the banner's matching corner or
    // edge on that of the screen: for `TopRight` it is (1, 1), so the two top-right corners meet.
    const float y = center ? 0.5f : top ? 1.0f : 0.0f;
    const Vector2 size{sizePx.x * UnitsPerPixel(), sizePx.y * UnitsPerPixel()};
    // Like a phone's ad view, a banner at an edge keeps clear of the notch and the gesture bar.
    const Rect safe = Screen::SafeArea();
    // The safe area is measured from the bottom. On a screen 2400 high with a safe area at y 60
    // and height 2220, a top banner moves down by 2400 - 60 - 2220 = 120 pixels and a bottom one
    // up by 60. Only the vertical position is adjusted.
    const float inset = center ? 0.0f
                        : top  ? -(static_cast<float>(Screen::Height()) - safe.y - safe.height)
                               : safe.y;
    Place(node, {x, y}, {x, y}, {x, y}, {0, inset * UnitsPerPixel()}, size);
    Panel(node, {0.96f, 0.93f, 0.80f, 1});
    Node* border = node->CreateChild("Border");
    Place(border, {0, top ? 0.0f : 1.0f}, {1, top ? 0.0f : 1.0f}, {0.5f, 0.5f}, {0, 0},
          {0, 4});
    Panel(border, {0.55f, 0.47f, 0.25f, 1});
    // 38 percent of the height, but never under 12, so a thin banner still has readable text.
    Label(node, "Label", label, std::max(12, static_cast<int>(size.y * 0.38f)),
          {0.30f, 0.25f, 0.12f, 1}, true);
    // Stays hidden until `SetBannerVisible` is called with true.
    node->SetActive(false);
    banners_[id] = node;
}

void SceneAdSurface::SetBannerVisible(std::uint64_t id, bool visible) {
    auto it = banners_.find(id);
    // An unknown id is ignored, as is a banner whose node no longer exists.
    if (it != banners_.end() && it->second) it->second->SetActive(visible);
}

void SceneAdSurface::RemoveBanner(std::uint64_t id) {
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    // The entry is erased even if the node has already gone, so the id is forgotten either way.
    if (it->second) Object::Destroy(it->second.Get());
    banners_.erase(it);
}

void SceneAdSurface::ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad) {
    Node* root = Root();
    if (!root || !ad) return;
    // One full-screen ad at a time: this removes the previous panel and stops its countdown before
    // the new one is built.
    if (fullScreenAd_) HideFullScreen(*fullScreenAd_);
    const bool rewarded = ad->GetKind() == FullScreenAd::Kind::Rewarded;
    Node* node = root->CreateChild(rewarded ? "RewardedAd" : "InterstitialAd");
    Fill(node);
    Panel(node, rewarded ? Color{0.12f, 0.20f, 0.34f, 1} : Color{0.16f, 0.30f, 0.26f, 1});
    // Affects only the title, which gains the word "Test".
    const bool test = Network::IsTestUnit(ad->UnitId());
    Node* body = node->CreateChild("Body");
    Place(body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {900, 500});
    Label(body, "Title", std::string(test ? "Test " : "") + (rewarded ? "Rewarded Ad" : "Interstitial Ad"),
          80, {1, 1, 1, 1}, true);
    Node* network = node->CreateChild("Network");
    Place(network, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {900, 80});
    Label(network, "Label", Network::kName, 44, {0.8f, 0.9f, 1, 1});

    Button* close = MakeButton(node, "Close", rewarded ? "Skip" : "Close", {0, -400}, {420, 120},
                               {0.85f, 0.35f, 0.30f, 1});
    // The handlers live in the scene, so a strong pointer would let the panel keep its ad alive.
    // Once the ad is gone, a click does nothing.
    std::weak_ptr<FullScreenAd> weak = ad;
    close->OnClick().Subscribe([weak] {
        if (auto a = weak.lock()) a->Close();
    });
    if (rewarded) {
        Node* clock = node->CreateChild("Countdown");
        Place(clock, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -220}, {900, 100});
        Text* text = Label(clock, "Label", "", 56, {1, 0.9f, 0.5f, 1}, true);
        Ref<Text> textRef = text;
        Ref<Node> closeRef = close->GetNode();
        // Reads the ad afresh on each run and gives up quietly when the ad or the text has gone.
        // It captures no pointer to the surface.
        auto refresh = [weak, textRef, closeRef] {
            auto a = weak.lock();
            if (!a || !textRef) return;
            const double left = a->RewardSecondsLeft();
            // Rounding up means 4.2 seconds left shows as 5 and 0.3 as 1, so "0 s" is never
            // displayed.
            textRef->SetText(left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                                      : "Reward earned");
            if (closeRef)
                if (auto* label = closeRef->GetComponentInChildren<Text>())
                    label->SetText(left > 0 ? "Skip" : "Close");
        };
        // Run once at once, otherwise the text would stay empty until the first tick a quarter of
        // a second later.
        refresh();
        countdown_.Dispose();
        // Uses the unscaled clock, so the display keeps updating while game time is slowed or
        // paused.
        countdown_ = rx::MainThreadScheduler::Instance().SchedulePeriodic(0.25, 0.25, rx::Clock::Unscaled, refresh);
    }
    fullScreen_ = node;
    // Kept to recognise the ad in `HideFullScreen`; it does not own it.
    fullScreenAd_ = ad.get();
}

void SceneAdSurface::HideFullScreen(const FullScreenAd& ad) {
    // A late request from an ad that has already been replaced must not take down its successor.
    if (fullScreenAd_ != &ad) return;
    countdown_.Dispose();
    if (fullScreen_) Object::Destroy(fullScreen_.Get());
    fullScreen_ = nullptr;
    fullScreenAd_ = nullptr;
}

void SceneAdSurface::ShowConsentDialog() {
    Node* root = Root();
    // Repeated calls while the form is open leave the existing one in place.
    if (!root || consent_) return;
    Node* node = root->CreateChild("ConsentDialog");
    Fill(node);
    Panel(node, {0, 0, 0, 0.6f});  // dims and blocks the game behind the form
    Node* dialog = node->CreateChild("Dialog");
    Place(dialog, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 900});
    Panel(dialog, {0.98f, 0.98f, 0.96f, 1}, true);
    Node* title = dialog->CreateChild("Title");
    // Anchored and pivoted at the top edge, so the title starts 60 units below it whatever the
    // dialog's height.
    Place(title, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {820, 100});
    Label(title, "Label", "Your privacy", 64, {0.15f, 0.15f, 0.2f, 1}, true);
    Node* message = dialog->CreateChild("Message");
    // Measured from the dialog's centre, the message spans 270 down to -110, the first button -170
    // to -290 and the second -310 to -430, inside the lower edge at -450. Moving one means
    // checking the others.
    Place(message, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {800, 380});
    Text* text = Label(message, "Label",
                       "We and our ad partners use data from this device to show "
                       "advertisements. Do you agree to personalised ads?",
                       40, {0.25f, 0.25f, 0.3f, 1});
    // Replaces the centring that `Label` applies, which suits titles better than a paragraph.
    text->SetAlignment(TextAnchor::UpperLeft);
    // Both answers go to `ConsentDialog::Answer`, and the handlers capture nothing, so they do not
    // depend on this surface.
    MakeButton(dialog, "Consent", "Consent", {0, -230}, {700, 120}, {0.20f, 0.45f, 0.80f, 1})
        ->OnClick()
        .Subscribe([] { ConsentDialog::Answer(true); });
    MakeButton(dialog, "DoNotConsent", "Do not consent", {0, -370}, {700, 120},
               {0.45f, 0.45f, 0.50f, 1})
        ->OnClick()
        .Subscribe([] { ConsentDialog::Answer(false); });
    consent_ = node;
}

void SceneAdSurface::HideConsentDialog() {
    if (consent_) Object::Destroy(consent_.Get());
    // Clearing the handle lets `ShowConsentDialog` build the form again; with no form open the
    // whole call has no effect.
    consent_ = nullptr;
}

}  // namespace engine::ads
