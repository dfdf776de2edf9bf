/*
 * Drives a unit from enabling to loading: OnEnabled picks a delay, RequestDelay turns it into a
 * timer, a next-frame call or a direct call, and the derived class loads in Request. Pending calls
 * are held in Disposer, so disabling the unit cancels them before Release runs. Start also runs
 * the consent flow, which initializes the SDK only once advertisements are allowed.
 */
#include "game/ads/ad_unit_base.h"

#include "engine/audio/audio_source_component.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/ads_sdk.h"
#include "game/ads/ad_id.h"
#include "game/util/csharp_extension.h"
#include "game/util/reflect_property.h"
#include "rx/time_streams.h"

namespace game {

namespace ads = engine::ads;

namespace {
bool initialized = false;
}

// Indexed by the value of IdType, so the order must match the enum; slot 0 belongs to Release,
// which GetID handles separately.
const std::array<std::string, 5> AdUnitBase::IDTest{
    "", ads::Network::kTestBanner, ads::Network::kTestInterstitial,
    ads::Network::kTestInterstitialVideo, ads::Network::kTestReward};

void AdUnitBase::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("ID_Type", ID_Type_);
    r.Field("ID_Android", ID_Android_);
    r.Field("LaunchDelaySec", LaunchDelaySec_);
    ReflectProperty(r, "_Loaded", Loaded_);
}

bool AdUnitBase::Initialized() { return initialized; }
void AdUnitBase::ResetForTests() { initialized = false; }

void AdUnitBase::Start() { InitializeConsent(); }

void AdUnitBase::InitializeConsent() {
    if (initialized) return;
    // Set before the answers arrive, so that units starting meanwhile do not begin a second flow.
    // A flow that ends in an error is not repeated either.
    initialized = true;
    ads::AdsSdk::SetEventsOnMainThread(true);
    const std::string tag = ads::ConsentState::kTag;
    ads::ConsentState::Update({}, [tag](std::optional<ads::FormError> error) {
        if (error) {
            engine::Log::Info(tag + " ConsentError = " + error->message);
            return;
        }
        ads::ConsentDialog::ShowDialogIfRequired(
            [tag](std::optional<ads::FormError> formError) {
                if (formError) {
                    engine::Log::Info(tag + " FormError = " + formError->message);
                    return;
                }
                if (!ads::ConsentState::AdsAllowed()) return;
                ads::AdsSdk::SetEventsOnMainThread(true);
                ads::AdsSdk::Initialize(
                    [tag] { engine::Log::Info(tag + " AdsSdk.Initialize"); });
            });
    });
}

std::string AdUnitBase::GetID() const {
    if (ID_Type_ != IdType::Release) {
        const auto index = static_cast<std::size_t>(ID_Type_);
        const std::string& id = index < IDTest.size() ? IDTest[index] : IDTest[0];
        engine::Log::Info(std::string(ads::Network::kName) + " テスト用IDが使用されています " + id);
        return id;
    }
    return GetPlaneID(ID_Android_);
}

std::string AdUnitBase::GetPlaneID(const std::string& id) {
    if (CSharpExtension::IsNullOrWhiteSpace(id)) return {};
    // An id shorter than the prefix is no problem: compare clamps the length and reports a
    // difference.
    if (id.compare(0, AdId::IDHead().size(), AdId::IDHead()) == 0) return id;
    return AdId::DecryptID(id).value_or(std::string{});
}

void AdUnitBase::OnEnable() { OnEnabled(); }
void AdUnitBase::OnDisable() { OnDisabled(); }

void AdUnitBase::OnEnabled() {
    float delay = 0;
    // In the first second of the game a launch delay of 5 waits 5 seconds, while 0.5 becomes -1
    // and means the next frame. Later enabling keeps 0 and requests at once.
    if (engine::Time::GameTime() < 1.0) delay = LaunchDelaySec_ < 1.0f ? -1.0f : LaunchDelaySec_;
    RequestDelay(delay);
}

void AdUnitBase::OnDisabled() {
    // Goes first, so that no waiting retry can call Request after the advertisement has been
    // released.
    Disposer.Clear();
    Release();
}

void AdUnitBase::RequestDelay(float delay) {
    if (delay > 0)
        rx::Timer(delay).Subscribe([this] { Request(); }).AddTo(Disposer);
    else if (delay < 0)
        NextFrame([this] { Request(); });
    else
        Request();
}

void AdUnitBase::RetryAfter(float minSeconds, float maxSeconds) {
    RequestDelay(engine::Random::Range(minSeconds, maxSeconds));
}

void AdUnitBase::PauseAudio(bool paused) { engine::AudioSource::System().PauseAll(paused); }

void AdUnitBase::NextFrame(std::function<void()> fn) {
    rx::NextFrame().Subscribe([fn = std::move(fn)] { fn(); }).AddTo(Disposer);
}

}  // namespace game

