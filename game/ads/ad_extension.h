#pragma once
// Size conversions for ads between screen pixels, density-independent units and canvas units.

#include "engine/core/math.h"
#include "engine/platform/ads_sdk.h"

namespace engine {
class RectTransform;
}

namespace game {

class AdExtension {
  public:
    // The rectangle of the outermost canvas above `rect`; null when there is none.
    static engine::RectTransform* GetCanvasRectTransform(const engine::RectTransform* rect);
    static engine::Vector2 ConvertPixelToRectTransform(engine::Vector2 size_px,
                                                       const engine::RectTransform* rect);
    static engine::Vector2 GetScreenDp(float narrow_dp);
    static engine::Vector2 GetAdSizeDp(const engine::ads::AdSize& ad_size, float narrow_dp);
    static engine::Vector2 ConvertDpToRectTransform(engine::Vector2 size_dp, float narrow_dp,
                                                    const engine::RectTransform* rect);
    static engine::Vector2 ConvertAdSizeToRectTransform(const engine::ads::AdSize& ad_size,
                                                        float narrow_dp,
                                                        const engine::RectTransform* rect);
    static engine::Vector2 ConvertAdSizeToPx(const engine::ads::AdSize& ad_size, float narrow_dp);
    // Tracking permission where the platform asks for it; nothing on Android and the desktop.
    static void ATT_Request();
    // The smart banner's height by screen height in dp (32, 50 or 90).
    static float SmartBannerHeight(float screen_height_dp);
};

}  // namespace game
