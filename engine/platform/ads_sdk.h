#pragma once
// The stand-in mobile advertising network ("Tessel Ads") and its consent module. It behaves
// like a real SDK without a network: loads answer after a latency, find an ad with a fill rate
// or fail with a network error, full-screen ads open, close and pay rewards, and a consent form
// may be required before ads can be requested. Nothing runs on another thread: every answer and
// event is raised from the rx main-thread scheduler, as a game asks a real SDK to do.
//
// The creatives and the consent form are drawn by an AdSurface; by default a SceneAdSurface in
// the running engine's scene (engine/ui/ad_scene_surface.h). Tests set their own or none.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "rx/disposable.h"

namespace engine::ads {

struct AdError {
    int code = 0;
    std::string message;
};

// Sizes in density-independent units (dp); the adaptive one has its height set from its width.
struct AdSize {
    enum class Type { Fixed, AnchoredAdaptive };
    int width = 0;
    int height = 0;
    Type type = Type::Fixed;

    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    static AdSize IABBanner() { return {468, 60}; }
    static AdSize Leaderboard() { return {728, 90}; }
    static AdSize AnchoredAdaptive(int widthDp) {
        return {widthDp, widthDp * 50 / 320, Type::AnchoredAdaptive};
    }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdRequest {};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// How the stand-in network answers.
struct NetworkSettings {
    double fillRate = 1.0;     // share of successful requests that find an ad
    double failureRate = 0.0;  // share of requests that fail with a network error
    double latencySeconds = 0.3;
    double latencyJitterSeconds = 0.2;  // added uniformly in [0, jitter]
    double rewardSeconds = 5.0;         // the rewarded clip's length before the reward is earned
    float density = 2.0f;               // pixels per dp for the banner's pixel size
    bool consentRequired = false;       // the user lives where a consent form is required
    // The form's answer is kept in the device's preference store, so the form shows only on the
    // first start (as the consent modules of real networks keep theirs on the device).
    bool rememberConsent = false;
    std::optional<std::string> consentUpdateError;  // the consent information update fails
    std::optional<std::string> consentFormError;    // the consent form fails to load
    std::uint64_t seed = 1;
};

// The name of the network, its plain unit-id prefix and its published test units.
struct Network {
    static constexpr const char* kName = "TesselAds";
    static constexpr const char* kUnitIdHead = "tsl-pub-";
    static constexpr const char* kTestBanner = "tsl-pub-1000000000000000/1000000001";
    static constexpr const char* kTestInterstitial = "tsl-pub-1000000000000000/1000000002";
    static constexpr const char* kTestInterstitialVideo = "tsl-pub-1000000000000000/1000000003";
    static constexpr const char* kTestReward = "tsl-pub-1000000000000000/1000000004";
    static bool IsTestUnit(const std::string& unitId);
};

class FullScreenAd;
class BannerView;

// Where the creatives and the consent form appear. Handles from AddBanner are the SDK's own.
class AdSurface {
  public:
    virtual ~AdSurface() = default;
    virtual void AddBanner(std::uint64_t id, Vector2 sizePx, AdPosition position,
                           const std::string& label) = 0;
    virtual void SetBannerVisible(std::uint64_t id, bool visible) = 0;
    virtual void RemoveBanner(std::uint64_t id) = 0;
    // Shows a full-screen creative; its close button calls ad.Close(). Rewarded clips show
    // ad.RewardSecondsLeft() counting down.
    virtual void ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad) = 0;
    virtual void HideFullScreen(const FullScreenAd& ad) = 0;
    // The consent form; its buttons call ConsentDialog::Answer(consented).
    virtual void ShowConsentDialog() = 0;
    virtual void HideConsentDialog() = 0;
};

class AdsSdk {
  public:
    static NetworkSettings& Settings();
    // A real SDK raises events on its own threads unless told otherwise; this one never uses
    // threads, and records the request so that callers can be checked.
    static void SetEventsOnMainThread(bool value);
    static bool EventsOnMainThread();
    // Starts the SDK; `done` is raised on the main thread once it is ready.
    static void Initialize(std::function<void()> done);
    static bool IsInitialized();

    // The surface that draws; null draws nothing. Without a call, the default factory's surface
    // is made on first use (engine::RegisterComponents() sets a SceneAdSurface in the current
    // engine's scene; without a factory nothing is drawn).
    static void SetSurface(std::shared_ptr<AdSurface> surface);
    using SurfaceFactory = std::shared_ptr<AdSurface> (*)();
    static void SetDefaultSurfaceFactory(SurfaceFactory factory);
    static AdSurface* Surface();

    // Requests made so far (unit ids), for diagnostics and tests.
    static const std::vector<std::string>& RequestLog();

    // Fresh settings, no surface, not initialised; drops every pending answer.
    static void ResetForTests();

    // Internal: a random draw of the network, and the delay of one answer.
    static double Draw();
    static double Latency();
    static std::uint64_t NextId();
    static void LogRequest(const std::string& unitId);
    static std::uint64_t Generation();
};

class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    static std::shared_ptr<BannerView> Create(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    // Zero until an ad has loaded.
    float GetWidthInPixels() const;
    float GetHeightInPixels() const;
    bool IsShown() const { return shown_; }
    bool IsLoaded() const { return loaded_; }
    bool IsDestroyed() const { return destroyed_; }
    const std::string& UnitId() const { return unitId_; }

  private:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    void Present();

    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    std::uint64_t id_;
    bool loaded_ = false;
    bool shown_ = true;  // real banner views appear once loaded without a show call
    bool destroyed_ = false;
    bool onSurface_ = false;
};

// An interstitial or rewarded ad that has loaded. Show once; Close is the user's close button.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    enum class Kind { Interstitial, Rewarded };
    ~FullScreenAd();

    std::function<void()> OnFullScreenOpened;
    std::function<void()> OnFullScreenClosed;
    std::function<void(const AdError&)> OnFullScreenFailed;

    Kind GetKind() const { return kind_; }
    const std::string& UnitId() const { return unitId_; }
    bool CanShowAd() const { return !shown_ && !destroyed_; }
    bool IsShowing() const { return showing_; }
    // Seconds of the rewarded clip still to watch (0 once earned; always 0 for interstitials).
    double RewardSecondsLeft() const;

    void Show();
    void Show(std::function<void(const Reward&)> onReward);
    // The user closes the ad (the surface's close button).
    void Close();
    void Destroy();

  protected:
    FullScreenAd(Kind kind, std::string unitId);
    static void Load(Kind kind, std::string unitId,
                     std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)> done);

  private:
    Kind kind_;
    std::string unitId_;
    bool shown_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
    bool earned_ = false;
    double openedAt_ = 0;
    std::function<void(const Reward&)> onReward_;
    rx::Disposable rewardTimer_;
};

class InterstitialAd : public FullScreenAd {
  public:
    using LoadCallback =
        std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
    static void Load(std::string unitId, const AdRequest& request, LoadCallback done);

  private:
    friend class FullScreenAd;
    using FullScreenAd::FullScreenAd;
};

class RewardedAd : public FullScreenAd {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
    static void Load(std::string unitId, const AdRequest& request, LoadCallback done);

  private:
    friend class FullScreenAd;
    using FullScreenAd::FullScreenAd;
};

struct FormError {
    int code = 0;
    std::string message;
};

struct ConsentRequest {};

// The consent module: what the user has agreed to, and the form that asks.
class ConsentState {
  public:
    static constexpr const char* kTag = "[Consent]";
    // The preference entry of the remembered answer: 1 consented, 0 declined.
    static constexpr const char* kAnswerKey = "TesselAds.ConsentAnswer";
    enum class Status { Unknown, NotRequired, Required, Obtained };
    static void Update(const ConsentRequest& parameters,
                       std::function<void(std::optional<FormError>)> done);
    static Status ConsentStatus();
    // Ads may be requested: consent is not required, or the user has answered the form.
    static bool AdsAllowed();
    static bool Consented();
    static void Reset();
};

class ConsentDialog {
  public:
    // Shows the form when the update found it required and the user has not answered; `done`
    // follows the answer (or at once when no form is needed).
    static void ShowDialogIfRequired(std::function<void(std::optional<FormError>)> done);
    static bool IsShowing();
    // The user's answer from the form's buttons.
    static void Answer(bool consented);
};

}  // namespace engine::ads
