/*
 * Converts ad sizes between pixels, dp and canvas units. The dp used here are nominal: the caller
 * states how many dp the screen's narrow side counts as, and the wide side follows from the aspect
 * ratio. Both routes into canvas units end in ScaleToCanvas, which rescales a size from the
 * screen's extent to the outermost canvas's rectangle.
 */
#include "game/ads/ad_extension.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "game/util/engine_extension.h"

namespace game {

using engine::Vector2;

// The walk starts at the node of rect itself and goes on to the root, each canvas found replacing
// the last, so nested canvases lose to the topmost one.
engine::RectTransform* AdExtension::GetCanvasRectTransform(const engine::RectTransform* rect) {
    if (!rect) return nullptr;
    engine::Canvas* outermost = nullptr;
    for (engine::Node* node = rect->GetNode(); node; node = node->Parent())
        if (auto* canvas = node->GetComponent<engine::Canvas>()) outermost = canvas;
    return outermost ? outermost->GetRectTransform() : nullptr;
}

namespace {

// Each axis scales separately: 1080x150 on a 1080x1920 screen becomes 540x75 on a 540x960 canvas.
// Without a canvas or a positive source extent the size comes back unscaled.
Vector2 ScaleToCanvas(Vector2 size, Vector2 from, const engine::RectTransform* rect) {
    const engine::RectTransform* canvas = AdExtension::GetCanvasRectTransform(rect);
    if (!canvas || from.x <= 0 || from.y <= 0) return size;
    const engine::Rect r = canvas->GetRect();
    return {size.x * r.width / from.x, size.y * r.height / from.y};
}

}  // namespace

Vector2 AdExtension::ConvertPixelToRectTransform(Vector2 size_px,
                                                 const engine::RectTransform* rect) {
    return ScaleToCanvas(size_px,
                         {static_cast<float>(EngineExtension::ScreenWidth()),
                          static_cast<float>(EngineExtension::ScreenHeight())},
                         rect);
}

// With narrow_dp 360, a 1080x2400 screen gives 360x800 and the same screen turned gives 800x360.
// An empty screen yields a square, which avoids dividing by zero.
Vector2 AdExtension::GetScreenDp(float narrow_dp) {
    const float w = static_cast<float>(EngineExtension::ScreenWidth());
    const float h = static_cast<float>(EngineExtension::ScreenHeight());
    if (w <= 0 || h <= 0) return {narrow_dp, narrow_dp};
    if (w < h) return {narrow_dp, narrow_dp * h / w};
    return {narrow_dp * w / h, narrow_dp};
}

float AdExtension::SmartBannerHeight(float screen_height_dp) {
    // Both limits are inclusive: 400 still gives 32 and 720 still gives 50.
    return screen_height_dp <= 400 ? 32.0f : screen_height_dp <= 720 ? 50.0f : 90.0f;
}

// Zero means the ad does not fit the screen. An adaptive ad takes the full width and 50/320 of it
// as height, so 360 dp wide is 56.25 high.
Vector2 AdExtension::GetAdSizeDp(const engine::ads::AdSize& ad_size, float narrow_dp) {
    const Vector2 screen = GetScreenDp(narrow_dp);
    Vector2 size;
    if (ad_size.type == engine::ads::AdSize::Type::AnchoredAdaptive) {
        size = {screen.x, screen.x * 50.0f / 320.0f};
    } else {
        if (screen.x < static_cast<float>(ad_size.width)) return {0, 0};
        size = {static_cast<float>(ad_size.width), static_cast<float>(ad_size.height)};
    }
    if (screen.y < size.y) return {0, 0};
    return size;
}

Vector2 AdExtension::ConvertDpToRectTransform(Vector2 size_dp, float narrow_dp,
                                              const engine::RectTransform* rect) {
    return ScaleToCanvas(size_dp, GetScreenDp(narrow_dp), rect);
}

Vector2 AdExtension::ConvertAdSizeToRectTransform(const engine::ads::AdSize& ad_size,
                                                  float narrow_dp,
                                                  const engine::RectTransform* rect) {
    // Both steps need the same narrow_dp, or the size and the screen would be measured in
    // different units.
    return ConvertDpToRectTransform(GetAdSizeDp(ad_size, narrow_dp), narrow_dp, rect);
}

Vector2 AdExtension::ConvertAdSizeToPx(const engine::ads::AdSize& ad_size, float narrow_dp) {
    const Vector2 dp = GetAdSizeDp(ad_size, narrow_dp);
    // One scale serves both axes because GetScreenDp keeps the aspect ratio. With 1080 pixels for
    // 360 dp it is 3, so 320x50 becomes 960x150.
    const float narrowPx = static_cast<float>(
        std::min(EngineExtension::ScreenWidth(), EngineExtension::ScreenHeight()));
    const float scale = narrow_dp > 0 ? narrowPx / narrow_dp : 0;
    return {dp.x * scale, dp.y * scale};
}

void AdExtension::ATT_Request() {}

}  // namespace game
