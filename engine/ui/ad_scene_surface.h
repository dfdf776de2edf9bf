#pragma once
// Draws the stand-in network's creatives and its consent form in the running engine's scene,
// on a canvas of its own above every screen: banner strips at the screen edges, a full-screen
// interstitial with a close button, a rewarded clip with a count-down, and the consent dialog.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/platform/ads_sdk.h"
#include "rx/disposable.h"

namespace engine {
class Node;
class Text;
class Button;
}  // namespace engine

namespace engine::ads {

class SceneAdSurface : public AdSurface {
  public:
    // Drawn above the game's canvases.
    static constexpr int kSortingOrder = 30000;

    SceneAdSurface();
    ~SceneAdSurface() override;

    void AddBanner(std::uint64_t id, Vector2 sizePx, AdPosition position,
                   const std::string& label) override;
    void SetBannerVisible(std::uint64_t id, bool visible) override;
    void RemoveBanner(std::uint64_t id) override;
    void ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad) override;
    void HideFullScreen(const FullScreenAd& ad) override;
    void ShowConsentDialog() override;
    void HideConsentDialog() override;

    // The overlay's root node (made on first use); null without a running engine.
    Node* Root();

  private:
    Ref<Node> root_;
    std::unordered_map<std::uint64_t, Ref<Node>> banners_;
    Ref<Node> fullScreen_;
    const FullScreenAd* fullScreenAd_ = nullptr;
    rx::Disposable countdown_;
    Ref<Node> consent_;
};

}  // namespace engine::ads
