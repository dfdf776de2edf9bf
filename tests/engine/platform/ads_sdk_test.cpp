#include "engine/platform/ads_sdk.h"

#include <gtest/gtest.h>

#include <memory>

#include "rx/main_thread_scheduler.h"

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
