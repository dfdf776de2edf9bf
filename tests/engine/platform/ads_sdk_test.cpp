#include "engine/platform/ads_sdk.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/application.h"
#include "engine/platform/preference_store.h"
#include "rx/main_thread_scheduler.h"
#include "tests/support/temp_dir.h"

namespace engine::ads {
namespace {

bool gCaptureReleased = false;
bool gReleasedWhileRunning = false;

// A unit asks for a new ad from inside the show-failure event, which drops the handlers of the
// old one: the handler that is running must outlive that.
TEST(AdsSdkTest, AHandlerThatDropsItselfKeepsRunningOnALiveCopy) {
    auto& scheduler = rx::MainThreadScheduler::Instance();
    scheduler.Reset();
    AdsSdk::ResetForTests();
    AdsSdk::SetEventsOnMainThread(true);
    AdsSdk::Settings().latencySeconds = 0;
    AdsSdk::Settings().latencyJitterSeconds = 0;
    gCaptureReleased = gReleasedWhileRunning = false;

    std::shared_ptr<InterstitialAd> ad;
    InterstitialAd::Load(Network::kTestInterstitial, AdRequest{},
                         [&](std::shared_ptr<InterstitialAd> loaded, std::optional<AdError>) { ad = loaded; });
    scheduler.RunUpdate();
    ASSERT_TRUE(ad);
    {
        std::shared_ptr<int> capture(new int(0), [](int* p) {
            gCaptureReleased = true;
            delete p;
        });
        InterstitialAd* raw = ad.get();
        ad->OnFullScreenFailed = [raw, capture](const AdError&) {
            raw->OnFullScreenFailed = nullptr;
            raw->Destroy();
            gReleasedWhileRunning = gCaptureReleased;  // statics only: the closure may be gone
        };
    }
    ad->Show();
    ad->Show();  // shown twice: the SDK answers with a show failure
    scheduler.RunUpdate();
    scheduler.RunUpdate();
    EXPECT_TRUE(gCaptureReleased);
    EXPECT_FALSE(gReleasedWhileRunning);
    AdsSdk::ResetForTests();
    scheduler.Reset();
}

}  // namespace
}  // namespace engine::ads

namespace engine::ads {
namespace {

// The consent form's answer stays on the device: the next start finds it and shows no form,
// unless the network is told to keep nothing.
TEST(AdsSdkTest, ARememberedConsentAnswerSkipsTheFormOnTheNextStart) {
    testing::TempDir temp{"quorrel-consent"};
    Application::SetDataDirectory(temp.Path());
    PreferenceStore::ResetDefault();
    auto& scheduler = rx::MainThreadScheduler::Instance();
    scheduler.Reset();
    // One start of the game: the network's state is fresh, the device's store is not. True
    // when the form step is done without the player.
    bool done = false;
    auto start = [&](bool remember) {
        AdsSdk::ResetForTests();
        PreferenceStore::ResetDefault();
        AdsSdk::SetEventsOnMainThread(true);
        AdsSdk::Settings().latencySeconds = 0;
        AdsSdk::Settings().latencyJitterSeconds = 0;
        AdsSdk::Settings().consentRequired = true;
        AdsSdk::Settings().rememberConsent = remember;
        done = false;
        ConsentState::Update({}, [&](std::optional<FormError>) {
            ConsentDialog::ShowDialogIfRequired([&](std::optional<FormError>) { done = true; });
        });
        scheduler.RunUpdate();
        scheduler.RunUpdate();
        return done;
    };

    EXPECT_FALSE(start(true));
    ASSERT_TRUE(ConsentDialog::IsShowing());
    ConsentDialog::Answer(false);
    scheduler.RunUpdate();
    EXPECT_TRUE(ConsentState::AdsAllowed());

    EXPECT_TRUE(start(true));
    EXPECT_FALSE(ConsentDialog::IsShowing());
    EXPECT_EQ(ConsentState::ConsentStatus(), ConsentState::Status::Obtained);
    EXPECT_FALSE(ConsentState::Consented());  // the answer kept is the one given

    EXPECT_FALSE(start(false));
    EXPECT_TRUE(ConsentDialog::IsShowing());

    AdsSdk::ResetForTests();
    PreferenceStore::ResetDefault();
    Application::ResetForTests();
}

}  // namespace
}  // namespace engine::ads
