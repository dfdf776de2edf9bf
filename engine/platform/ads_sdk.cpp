/*
 * Simulates an ad network in-process: loads succeed or fail by seeded random draws, and results
 * arrive later through Deliver on the main-thread scheduler. Banners, full-screen ads and the
 * consent form share one State, which holds settings, surface, request log and consent, and is
 * used without locks. Objects are captured weakly in the delayed work, so dropping an ad cancels
 * its events. Resetting raises the generation, which silences work still under way. Drawing goes
 * through an optional AdSurface; without one the events still run.
 */
#include "engine/platform/ads_sdk.h"

#include <algorithm>
#include <random>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/preference_store.h"
#include "rx/main_thread_scheduler.h"

namespace engine::ads {

namespace {

// settings must stay declared before random and seededWith, because their initialisers read its
// seed.
struct State {
    NetworkSettings settings;
    std::mt19937_64 random{settings.seed};
    std::uint64_t seededWith = settings.seed;
    bool raiseOnMainThread = false;
    bool warnedThreads = false;
    bool initialized = false;
    bool surfaceChosen = false;
    std::shared_ptr<AdSurface> surface;
    std::vector<std::string> requests;
    std::uint64_t nextId = 1;
    std::uint64_t generation = 1;
    ConsentState::Status consent = ConsentState::Status::Unknown;
    bool consented = false;
    bool formShowing = false;
    std::function<void(std::optional<FormError>)> formDone;
};

State& S() {
    static State state;
    return state;
}

// Calls an event handler through a copy: the handler may destroy the ad or replace its own
// handlers (a failed show asks for a new ad at once), which must not free the running one.
template <class Handler, class... Args>
void Raise(const Handler& handler, Args&&... args) {
    if (!handler) return;
    // The copy keeps the callable and its captures alive until the call returns.
    Handler running = handler;
    running(std::forward<Args>(args)...);
}

// Runs `fn` on the main thread after `seconds` of real time, unless the SDK was reset since.
void Deliver(double seconds, std::function<void()> fn) {
    State& s = S();
    if (!s.raiseOnMainThread && !s.warnedThreads) {
        s.warnedThreads = true;
        Log::Warning(std::string(Network::kName) +
                     ": events are raised on the main thread although it was not asked for");
    }
    // The generation is captured now and compared when the work runs, so a callback from before a
    // reset is dropped instead of touching the new state.
    const std::uint64_t generation = s.generation;
    auto run = [generation, fn = std::move(fn)] {
        if (S().generation == generation) fn();
    };
    // Even without a delay the work is posted, not run here, so a caller gets its callback only
    // after its own call has returned.
    if (seconds <= 0)
        rx::MainThreadScheduler::Instance().Post(std::move(run));
    else
        rx::MainThreadScheduler::Instance().ScheduleTimer(seconds, rx::Clock::Unscaled,
                                                          std::move(run));
}

// Decides one load: a network error, no fill, or an ad.
std::optional<AdError> DrawLoadResult() {
    const NetworkSettings& settings = S().settings;
    // Draws lie from 0 up to 1. With a failureRate of 0.1 a draw of 0.05 is a network error; with
    // a fillRate of 0.9 a second draw of 0.95 is no fill. A rate of 0 never fails and a fill rate
    // of 1 always fills. A network error uses up one draw, the other outcomes two.
    if (AdsSdk::Draw() < settings.failureRate) return AdError{2, "Network error"};
    if (AdsSdk::Draw() >= settings.fillRate) return AdError{3, "No fill"};
    return std::nullopt;
}

}  // namespace

bool Network::IsTestUnit(const std::string& unitId) {
    return unitId == kTestBanner || unitId == kTestInterstitial ||
           unitId == kTestInterstitialVideo || unitId == kTestReward;
}

NetworkSettings& AdsSdk::Settings() { return S().settings; }

void AdsSdk::SetEventsOnMainThread(bool value) { S().raiseOnMainThread = value; }
bool AdsSdk::EventsOnMainThread() { return S().raiseOnMainThread; }

void AdsSdk::Initialize(std::function<void()> done) {
    Deliver(Latency(), [done = std::move(done)] {
        S().initialized = true;
        if (done) done();
    });
}

bool AdsSdk::IsInitialized() { return S().initialized; }

// Passing null is a choice too: it turns drawing off and keeps the default factory from being
// asked.
void AdsSdk::SetSurface(std::shared_ptr<AdSurface> surface) {
    S().surface = std::move(surface);
    S().surfaceChosen = true;
}

namespace {
// Outlives ResetForTests: it is how the surface is made, not state of the network.
AdsSdk::SurfaceFactory& DefaultSurfaceFactory() {
    static AdsSdk::SurfaceFactory factory = nullptr;
    return factory;
}
}  // namespace

void AdsSdk::SetDefaultSurfaceFactory(SurfaceFactory factory) {
    DefaultSurfaceFactory() = factory;
}

AdSurface* AdsSdk::Surface() {
    State& s = S();
    if (!s.surfaceChosen) {
        s.surfaceChosen = true;
        if (SurfaceFactory make = DefaultSurfaceFactory()) s.surface = make();
    }
    return s.surface.get();
}

const std::vector<std::string>& AdsSdk::RequestLog() { return S().requests; }

void AdsSdk::ResetForTests() {
    State& s = S();
    // The new generation is computed before the state is replaced, since a fresh State starts at 1
    // again and could match work still waiting.
    const std::uint64_t generation = s.generation + 1;
    s = State{};
    s.generation = generation;
    s.surfaceChosen = true;  // no drawing unless a test asks for it
}

double AdsSdk::Draw() {
    State& s = S();
    // Settings hands out a plain reference, so a changed seed is noticed only here. Writing the
    // same seed again does not restart the sequence.
    if (s.seededWith != s.settings.seed) {
        s.seededWith = s.settings.seed;
        s.random.seed(s.settings.seed);
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(s.random);
}

double AdsSdk::Latency() {
    const NetworkSettings& settings = S().settings;
    // With 0.2 s latency, 0.1 s jitter and a draw of 0.5 this gives 0.25 s; a negative sum becomes
    // 0. Each call consumes one draw, so extra calls shift the later load results.
    return std::max(0.0, settings.latencySeconds + Draw() * settings.latencyJitterSeconds);
}

std::uint64_t AdsSdk::NextId() { return S().nextId++; }
void AdsSdk::LogRequest(const std::string& unitId) { S().requests.push_back(unitId); }
std::uint64_t AdsSdk::Generation() { return S().generation; }

// --- Banner ---------------------------------------------------------------------------------

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position), id_(AdsSdk::NextId()) {}

// LoadAd relies on weak_from_this, which finds an owner only when a shared_ptr holds the view.
std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size,
                                               AdPosition position) {
    return std::shared_ptr<BannerView>(new BannerView(std::move(unitId), size, position));
}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    AdsSdk::LogRequest(unitId_);
    std::weak_ptr<BannerView> weak = weak_from_this();
    // The outcome is drawn at the request, not on delivery, so it depends on the order of requests
    // and not on which one finishes first.
    const std::optional<AdError> result = DrawLoadResult();
    Deliver(AdsSdk::Latency(), [weak, result] {
        auto self = weak.lock();
        // The view may have been released or destroyed while the load was under way; neither event
        // is raised then.
        if (!self || self->destroyed_) return;
        if (result) {
            Raise(self->OnBannerAdLoadFailed, *result);
            return;
        }
        // loaded_ comes before Present, which does nothing without it and takes its size from it.
        // The event comes last, so its handler sees the banner in place.
        self->loaded_ = true;
        self->Present();
        Raise(self->OnBannerAdLoaded);
    });
}

void BannerView::Present() {
    AdSurface* surface = AdsSdk::Surface();
    if (!surface || !loaded_) return;
    // The banner is added once; later loads, Show and Hide change only its visibility. A view
    // hidden before its load finishes is added and then made invisible.
    if (!onSurface_) {
        onSurface_ = true;
        surface->AddBanner(id_, {GetWidthInPixels(), GetHeightInPixels()}, position_,
                           std::string(Network::IsTestUnit(unitId_) ? "Test Ad" : "Ad") + " · " +
                               Network::kName);
    }
    surface->SetBannerVisible(id_, shown_);
}

// A view is shown from creation, as real banner views are; Hide and Show switch it.
void BannerView::Show() {
    if (destroyed_) return;
    shown_ = true;
    Present();
}

void BannerView::Hide() {
    if (destroyed_) return;
    shown_ = false;
    Present();
}

void BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
    // A banner that was never added has nothing to remove.
    if (onSurface_)
        if (AdSurface* surface = S().surface.get()) surface->RemoveBanner(id_);
    onSurface_ = false;
}

float BannerView::GetWidthInPixels() const {
    // The size is 0 until a load succeeds and again after Destroy. A width of 320 at density 2
    // gives 640 pixels.
    return loaded_ ? static_cast<float>(size_.width) * S().settings.density : 0.0f;
}

float BannerView::GetHeightInPixels() const {
    return loaded_ ? static_cast<float>(size_.height) * S().settings.density : 0.0f;
}

// --- Full-screen ads ------------------------------------------------------------------------

FullScreenAd::FullScreenAd(Kind kind, std::string unitId)
    : kind_(kind), unitId_(std::move(unitId)) {}

FullScreenAd::~FullScreenAd() { rewardTimer_.Dispose(); }

// Shared by both ad kinds. A failed load passes a null ad with the error, a filled one passes the
// ad and no error. The unit id is logged before it is moved into the callback.
void FullScreenAd::Load(
    Kind kind, std::string unitId,
    std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)> done) {
    AdsSdk::LogRequest(unitId);
    const std::optional<AdError> result = DrawLoadResult();
    Deliver(AdsSdk::Latency(), [kind, unitId = std::move(unitId), result, done = std::move(done)] {
        if (!done) return;
        if (result) {
            done(nullptr, result);
            return;
        }
        std::shared_ptr<FullScreenAd> ad = kind == Kind::Interstitial
                                               ? std::shared_ptr<FullScreenAd>(new InterstitialAd(kind, unitId))
                                               : std::shared_ptr<FullScreenAd>(new RewardedAd(kind, unitId));
        done(std::move(ad), std::nullopt);
    });
}

void InterstitialAd::Load(std::string unitId, const AdRequest&, LoadCallback done) {
    FullScreenAd::Load(Kind::Interstitial, std::move(unitId),
                       [done = std::move(done)](std::shared_ptr<FullScreenAd> ad,
                                                std::optional<AdError> error) {
                           // The cast is valid because Kind::Interstitial makes Load build an
                           // InterstitialAd; a null ad stays null.
                           if (done) done(std::static_pointer_cast<InterstitialAd>(ad), error);
                       });
}

void RewardedAd::Load(std::string unitId, const AdRequest&, LoadCallback done) {
    FullScreenAd::Load(Kind::Rewarded, std::move(unitId),
                       [done = std::move(done)](std::shared_ptr<FullScreenAd> ad,
                                                std::optional<AdError> error) {
                           if (done) done(std::static_pointer_cast<RewardedAd>(ad), error);
                       });
}

double FullScreenAd::RewardSecondsLeft() const {
    if (kind_ != Kind::Rewarded || earned_ || !showing_) return 0;
    // With rewardSeconds 5, an ad opened at 100 and a clock at 102, 3 seconds are left. Unscaled
    // time keeps the countdown running when game time is slowed or stopped.
    return std::max(0.0, S().settings.rewardSeconds - (Time::UnscaledTime() - openedAt_));
}

void FullScreenAd::Show() { Show(nullptr); }

void FullScreenAd::Show(std::function<void(const Reward&)> onReward) {
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    if (!CanShowAd()) {
        // Shown twice or after destruction: the SDK answers with a show failure.
        Deliver(0, [weak] {
            if (auto self = weak.lock())
                Raise(self->OnFullScreenFailed, AdError{4, "The ad has already been shown"});
        });
        return;
    }
    // Recorded at the call, although the ad opens only when the posted work runs.
    shown_ = true;
    onReward_ = std::move(onReward);
    Deliver(0, [weak] {
        auto self = weak.lock();
        if (!self || self->destroyed_) return;
        // showing_ and openedAt_ are set before the surface and the handler run, so both can
        // already read RewardSecondsLeft or call Close.
        self->showing_ = true;
        self->openedAt_ = Time::UnscaledTime();
        if (AdSurface* surface = AdsSdk::Surface()) surface->ShowFullScreen(self);
        Raise(self->OnFullScreenOpened);
        if (self->kind_ == Kind::Rewarded) {
            self->rewardTimer_ = rx::MainThreadScheduler::Instance().ScheduleTimer(
                S().settings.rewardSeconds, rx::Clock::Unscaled, [weak] {
                    auto ad = weak.lock();
                    // The opened handler may have closed the ad before this timer was scheduled,
                    // so showing_ is checked again and no reward is given for a closed ad.
                    if (!ad || !ad->showing_ || ad->earned_) return;
                    ad->earned_ = true;
                    Raise(ad->onReward_, Reward{});
                });
        }
    });
}

void FullScreenAd::Close() {
    if (!showing_) return;
    showing_ = false;
    // Closing before the timer fires forfeits the reward.
    rewardTimer_.Dispose();
    if (AdSurface* surface = S().surface.get()) surface->HideFullScreen(*this);
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    Deliver(0, [weak] {
        if (auto self = weak.lock())
            Raise(self->OnFullScreenClosed);
    });
}

void FullScreenAd::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    rewardTimer_.Dispose();
    // Destroying an ad on screen hides it without raising the closed event, unlike Close.
    if (showing_) {
        showing_ = false;
        if (AdSurface* surface = S().surface.get()) surface->HideFullScreen(*this);
    }
    // Releases whatever the reward callback captured. Raise runs a copy, so this is fine even from
    // inside that callback.
    onReward_ = nullptr;
}

// --- Consent --------------------------------------------------------------------------------

void ConsentState::Update(const ConsentRequest&,
                                std::function<void(std::optional<FormError>)> done) {
    Deliver(AdsSdk::Latency(), [done = std::move(done)] {
        State& s = S();
        // A failed update leaves the previous consent status as it was.
        if (s.settings.consentUpdateError) {
            if (done) done(FormError{1, *s.settings.consentUpdateError});
            return;
        }
        if (!s.settings.consentRequired) {
            s.consent = Status::NotRequired;
        } else if (s.consent != Status::Obtained) {
            s.consent = Status::Required;
            // Only a stored integer counts as an earlier answer. A stored 0 is a refusal: the
            // status becomes Obtained, so the form is not needed again, while consented stays
            // false.
            if (s.settings.rememberConsent &&
                PreferenceStore::Default().TypeOf(kAnswerKey) == PreferenceType::Int) {
                s.consent = Status::Obtained;
                s.consented = PreferenceStore::Default().GetInt(kAnswerKey) != 0;
            }
        }
        if (done) done(std::nullopt);
    });
}

ConsentState::Status ConsentState::ConsentStatus() { return S().consent; }

bool ConsentState::AdsAllowed() {
    const Status status = S().consent;
    return status == Status::NotRequired || status == Status::Obtained;
}

bool ConsentState::Consented() { return S().consented; }

// The answer in the preference store is kept, so with rememberConsent a later Update that needs
// consent finds it again.
void ConsentState::Reset() {
    S().consent = Status::Unknown;
    S().consented = false;
}

void ConsentDialog::ShowDialogIfRequired(
    std::function<void(std::optional<FormError>)> done) {
    Deliver(AdsSdk::Latency(), [done = std::move(done)] {
        State& s = S();
        // The status is read on delivery, so an Update that finished in the meantime counts.
        // Unknown also completes without a form.
        if (s.consent != ConsentState::Status::Required) {
            if (done) done(std::nullopt);
            return;
        }
        if (s.settings.consentFormError) {
            if (done) done(FormError{2, *s.settings.consentFormError});
            return;
        }
        // The callback is parked here and runs only after Answer, so the caller stays waiting
        // while the form is open.
        s.formDone = done;
        s.formShowing = true;
        if (AdSurface* surface = AdsSdk::Surface()) surface->ShowConsentDialog();
    });
}

bool ConsentDialog::IsShowing() { return S().formShowing; }

void ConsentDialog::Answer(bool consented) {
    State& s = S();
    // An answer without an open form is ignored, which also makes a second tap harmless.
    if (!s.formShowing) return;
    s.formShowing = false;
    // Either answer is an answer: ads may be requested, personalised only with consent.
    s.consent = ConsentState::Status::Obtained;
    s.consented = consented;
    if (s.settings.rememberConsent) {
        PreferenceStore& store = PreferenceStore::Default();
        store.SetInt(ConsentState::kAnswerKey, consented ? 1 : 0);
        store.Flush();
    }
    if (s.surface) s.surface->HideConsentDialog();
    // Moving the callback out and clearing the slot makes sure it runs once and frees the slot for
    // another form.
    auto done = std::move(s.formDone);
    s.formDone = nullptr;
    Deliver(0, [done = std::move(done)] {
        if (done) done(std::nullopt);
    });
}

}  // namespace engine::ads
