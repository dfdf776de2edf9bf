/*
 * Drives the banner, interstitial and rewarded units against the simulated ads SDK, from consent
 * through loading, showing, closing and retrying. The units are placed in a real scene and time
 * passes only through Step, at 60 frames a second, so delays are checked by counting frames.
 * Outcomes are read from the SDK's request log, the captured log, the units' events and the Show
 * callbacks. The SDK, the scheduler, the clock and the random generator are shared global state,
 * which SetUp puts into a known condition before a test or a table row runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/ad_scene_surface.h"
#include "engine/platform/ads_sdk.h"
#include "engine/ui/button.h"
#include "game/ads/ad_banner.h"
#include "game/ads/ad_interstitial.h"
#include "game/ads/ad_reward.h"
#include "rx/main_thread_scheduler.h"

namespace {

namespace ads = engine::ads;
using game::AdBanner;
using game::AdInterstitial;
using game::AdReward;
using game::IdType;

class AdUnitsTest : public ::testing::Test {
  protected:
    // The table-driven tests call this again for each row, so it must be repeatable. The engine
    // and its scene are not rebuilt by it; those tests destroy their nodes themselves.
    void SetUp() override {
        engine::Time::ResetForTests();
        // Retry delays are drawn at random: two short draws in a row would add a request.
        engine::Random::InitState(1);
        rx::MainThreadScheduler::Instance().Reset();
        ads::AdsSdk::ResetForTests();
        game::AdUnitBase::ResetForTests();
        // With no jitter a reply takes about six frames, so the 0.3 s waits in the tests, 18
        // frames, leave room for a load.
        ads::AdsSdk::Settings().latencySeconds = 0.1;
        ads::AdsSdk::Settings().latencyJitterSeconds = 0;
    }
    void TearDown() override { ads::AdsSdk::ResetForTests(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60.0);
    }
    // The cast truncates, so half a frame is added to round to the nearest one: 0.3 s becomes 18.5
    // and then 18 frames.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    // The root is active when the component is added, so the unit is enabled before its id type is
    // set. Tests that need settings in place at enabling build an inactive node instead.
    template <class T>
    T* Add(const char* name, IdType type = IdType::TestInterstitial) {
        auto* unit = scene.CreateRoot(name)->AddComponent<T>();
        unit->SetID_Type(type);
        return unit;
    }

    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
};

TEST_F(AdUnitsTest, ConsentFlowStartsTheSdkOnceAndLogsErrors) {
    struct Case {
        const char* name;
        bool required;
        std::optional<bool> answer;  // the form's button, when it shows
        std::optional<std::string> updateError, formError;
        bool initialized;
        // An empty text means that the log is not checked for this row.
        const char* log;
    };
    const std::vector<Case> cases{
        {"not required", false, std::nullopt, std::nullopt, std::nullopt, true, "AdsSdk.Initialize"},
        {"consented", true, true, std::nullopt, std::nullopt, true, "AdsSdk.Initialize"},
        {"declined still answers", true, false, std::nullopt, std::nullopt, true, "AdsSdk.Initialize"},
        {"form never answered", true, std::nullopt, std::nullopt, std::nullopt, false, ""},
        {"update error", true, std::nullopt, "offline", std::nullopt, false, "[Consent] ConsentError = offline"},
        {"form error", true, std::nullopt, std::nullopt, "no form", false, "[Consent] FormError = no form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the row with an SDK that is not yet initialized; the previous row may have left
        // it running.
        SetUp();
        ads::AdsSdk::Settings().consentRequired = c.required;
        ads::AdsSdk::Settings().consentUpdateError = c.updateError;
        ads::AdsSdk::Settings().consentFormError = c.formError;
        engine::Log::Capture log;
        // Two units ask for ads on the same start, so both depend on one shared consent flow.
        engine::Node* a = scene.CreateRoot("A");
        a->AddComponent<AdBanner>()->SetID_Type(IdType::TestBanner);
        a->AddComponent<AdInterstitial>()->SetID_Type(IdType::TestInterstitial);
        StepSeconds(0.5);
        if (c.answer) {
            // The form must be up before it can be answered. Rows without an answer skip this,
            // either because no form is due or because it is left open or fails.
            ASSERT_TRUE(ads::ConsentDialog::IsShowing());
            ads::ConsentDialog::Answer(*c.answer);
        }
        StepSeconds(0.5);
        EXPECT_EQ(ads::AdsSdk::IsInitialized(), c.initialized);
        EXPECT_TRUE(ads::AdsSdk::EventsOnMainThread());
        if (*c.log) {
            EXPECT_TRUE(log.Contains(c.log));
        }
        // Consent is recorded only from a given yes. Where it is not required, or was declined,
        // the SDK still starts but this stays false.
        EXPECT_EQ(ads::ConsentState::Consented(), c.answer.value_or(false));
        // Removes this row's units before the next row resets the SDK; the extra frame lets the
        // deferred destruction take place.
        engine::Object::Destroy(a);
        Step();
    }
}

TEST_F(AdUnitsTest, LaunchDelayDecidesWhenTheFirstLoadStarts) {
    struct Case {
        const char* name;
        double enableAt;
        float launchDelay;
        int framesUntilRequest;  // after enabling
    };
    // The second row waits its 2 s, 120 frames, from enabling. The first does not sit out its 0.5
    // s, and the third, enabled 1.5 s into the run, ignores its delay although 1.5 is less than 2.
    const std::vector<Case> cases{
        {"early, short delay: next frame", 0.3, 0.5f, 1},
        {"early, long delay: waits", 0.3, 2.0f, 120},
        {"later: at once", 1.5, 2.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        StepSeconds(c.enableAt);
        engine::Node* node = scene.CreateRoot("Unit");
        // Kept inactive while the id and the delay are set, so that both are known when the unit
        // is first enabled.
        node->SetActive(false);
        auto* unit = node->AddComponent<AdInterstitial>();
        unit->SetID_Type(IdType::TestInterstitial);
        unit->SetLaunchDelaySec(c.launchDelay);
        node->SetActive(true);
        int frames = 0;
        // The cap keeps a missing request from looping forever; it is well above the longest
        // expected wait of 120 frames.
        while (ads::AdsSdk::RequestLog().empty() && frames < 400) {
            Step();
            ++frames;
        }
        // The frame in which it was enabled counts as frame 0 only when it asked at once.
        EXPECT_NEAR(ads::AdsSdk::RequestLog().empty() ? -1 : frames, c.framesUntilRequest, 1);
        engine::Object::Destroy(node);
        Step();
    }
}

TEST_F(AdUnitsTest, TestIdsAreUsedAndLoggedOnEveryRequest) {
    engine::Log::Capture log;
    // An interstitial with the rewarded test id: the id type decides what is requested, not the
    // class of the unit.
    auto* unit = Add<AdInterstitial>("Unit", IdType::TestReward);
    Step(2);
    EXPECT_EQ(ads::AdsSdk::RequestLog(), std::vector<std::string>{ads::Network::kTestReward});
    // Switching the node off and on makes the unit load afresh, which gives the second request and
    // with it the second warning.
    unit->GetNode()->SetActive(false);
    unit->GetNode()->SetActive(true);
    StepSeconds(0.2);
    EXPECT_EQ(ads::AdsSdk::RequestLog().size(), 2u);
    std::size_t warnings = 0;
    for (const auto& line : log.Lines())
        if (line.second.find("テスト用IDが使用されています " + std::string(ads::Network::kTestReward)) != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 2u);
}

TEST_F(AdUnitsTest, InterstitialShowsClosesAndReloads) {
    auto* unit = Add<AdInterstitial>("Unit");
    int loaded = 0, opened = 0, closed = 0, callbacks = 0;
    unit->OnLoaded().Subscribe([&] { ++loaded; });
    unit->OnOpened().Subscribe([&] { ++opened; });
    unit->OnClosed().Subscribe([&] { ++closed; });

    // Not loaded: nothing, or the close at once when always wanted.
    unit->Show([&] { ++callbacks; });
    EXPECT_EQ(closed + callbacks, 0);
    // The second argument asks for the close even without an ad. It is raised inside the call, as
    // no frame is stepped before the checks.
    unit->Show([&] { ++callbacks; }, true);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(callbacks, 1);

    StepSeconds(0.3);
    ASSERT_TRUE(unit->IsLoaded());
    EXPECT_EQ(loaded, 1);
    unit->Show([&] { ++callbacks; });
    Step();
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(unit->Ad()->IsShowing());
    unit->Ad()->Close();
    Step();
    EXPECT_FALSE(unit->IsLoaded());
    EXPECT_EQ(closed, 1) << "the close is raised a frame after the SDK's";
    Step();
    EXPECT_EQ(closed, 2);
    // One from the forced close and one from this ad. The callback passed to the very first Show
    // was dropped, not kept for later.
    EXPECT_EQ(callbacks, 2);
    StepSeconds(0.3);
    EXPECT_TRUE(unit->IsLoaded()) << "a new ad was requested after the close";
    EXPECT_EQ(ads::AdsSdk::RequestLog().size(), 2u);
}

TEST_F(AdUnitsTest, FailedLoadsRetryAfterTheirWindowAndDisablingDropsRetries) {
    // No request is ever filled, so each load ends in a failure and schedules a retry.
    ads::AdsSdk::Settings().fillRate = 0;
    auto* unit = Add<AdInterstitial>("Unit");
    StepSeconds(0.5);
    EXPECT_EQ(ads::AdsSdk::RequestLog().size(), 1u);
    // Together with the first half second this is 22.5 s, just short of the earliest retry.
    StepSeconds(22);
    EXPECT_EQ(ads::AdsSdk::RequestLog().size(), 1u) << "no retry before 23 seconds";
    // Now 48.5 s have passed. Two waits close to the 23 s minimum would fit into that, 46 s, and
    // give a third request; the seed fixed in SetUp prevents it.
    StepSeconds(26);
    EXPECT_EQ(ads::AdsSdk::RequestLog().size(), 2u);
    unit->SetEnabled(false);
    // Longer than the wait just seen, so a retry that survived the disabling would show up in the
    // log.
    StepSeconds(60);
    EXPECT_EQ(ads::AdsSdk::RequestLog().size(), 2u);
    EXPECT_FALSE(unit->IsLoaded());
}

TEST_F(AdUnitsTest, RewardedCloseReportsWhetherTheRewardWasEarned) {
    ads::AdsSdk::Settings().rewardSeconds = 1;
    auto* unit = Add<AdReward>("Unit", IdType::TestReward);
    std::vector<std::string> events;
    unit->OnRewarded().Subscribe([&] { events.push_back("rewarded"); });
    unit->OnClosed().Subscribe([&](bool r) { events.push_back(r ? "closed:true" : "closed:false"); });

    // This callback must not be remembered: the first expected list has no cb:reward in it.
    unit->Show([&] { events.push_back("cb:reward"); });  // not loaded: nothing at all
    StepSeconds(0.3);
    ASSERT_TRUE(unit->IsLoaded());
    unit->Show(nullptr, [&](bool r) { events.push_back(r ? "cb:true" : "cb:false"); });
    // Half of the 1 s needed for the reward, so the close reports false.
    StepSeconds(0.5);
    unit->Ad()->Close();  // before the clip has ended
    Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"closed:false", "cb:false"}));

    events.clear();
    StepSeconds(0.3);
    ASSERT_TRUE(unit->IsLoaded());
    unit->Show([&] { events.push_back("cb:reward"); },
               [&](bool r) { events.push_back(r ? "cb:true" : "cb:false"); });
    StepSeconds(1.2);
    unit->Ad()->Close();
    Step(2);
    // The order is part of the check: the reward comes before the close, and for both the unit's
    // event is raised before the callback given to Show.
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "cb:reward", "closed:true", "cb:true"}));
}

TEST_F(AdUnitsTest, BannerLatestShowOrHideWinsOverPendingOnes) {
    auto* banner = Add<AdBanner>("Banner", IdType::TestBanner);
    StepSeconds(0.3);
    ASSERT_TRUE(banner->IsLoaded());
    EXPECT_GT(banner->ViewSize().Value().y, 0);
    // Starts at an impossible size, so the zero read below proves that subscribing delivers the
    // current value at once. The loaded banner has a real height, but while hidden this stream
    // reports zero.
    engine::Vector2 shown{-1, -1};
    banner->ViewSizeHideIsZero().Subscribe([&](const engine::Vector2& v) { shown = v; });
    EXPECT_EQ(shown.y, 0);

    // A hide cancels the pending show.
    banner->Show(0.5f);
    banner->Hide(0);
    StepSeconds(0.6);
    EXPECT_FALSE(banner->ShowState());
    EXPECT_FALSE(banner->View()->IsShown());
    EXPECT_EQ(shown.y, 0);

    // A later delayed show replaces an earlier, longer one; a delayed hide replaces a show.
    banner->Show(3);
    banner->Show(0.5f);
    // The replaced show would still have 2.4 s to go, so being shown now is due to the second
    // call.
    StepSeconds(0.6);
    EXPECT_TRUE(banner->ShowState());
    EXPECT_TRUE(banner->View()->IsShown());
    EXPECT_GT(shown.y, 0);
    banner->Hide(0.5f);
    // Also runs to 3 s after the first Show(3), so a leftover of that call would have turned the
    // banner on again.
    StepSeconds(3);
    EXPECT_FALSE(banner->ShowState());

    banner->SetEnabled(false);
    EXPECT_EQ(banner->ViewSize().Value().y, 0);
    EXPECT_EQ(banner->View(), nullptr);
    EXPECT_FALSE(banner->IsLoaded());
}

TEST_F(AdUnitsTest, SceneSurfaceDrawsCreativesAndItsButtonsAnswer) {
    // Installed before any unit exists, so the consent form and the ads are built as nodes under
    // its root, where the test can find and press them.
    auto surface = std::make_shared<ads::SceneAdSurface>();
    ads::AdsSdk::SetSurface(surface);
    ads::AdsSdk::Settings().consentRequired = true;
    auto* banner = Add<AdBanner>("Banner", IdType::TestBanner);
    // Asked for before consent and before anything is loaded; the request is kept, and the strip
    // is active once the banner arrives.
    banner->Show();
    auto* unit = Add<AdInterstitial>("Unit");
    StepSeconds(0.5);
    engine::Node* form = surface->Root()->Find("ConsentDialog");
    ASSERT_NE(form, nullptr);
    form->Find("Dialog/Consent")->GetComponent<engine::Button>()->Press();
    StepSeconds(0.5);
    EXPECT_EQ(surface->Root()->Find("ConsentDialog"), nullptr);
    EXPECT_TRUE(ads::ConsentState::Consented());

    engine::Node* strip = surface->Root()->Find("Banner1");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->ActiveSelf());

    bool closed = false;
    ASSERT_TRUE(unit->IsLoaded());
    unit->Show([&] { closed = true; });
    Step();
    engine::Node* full = surface->Root()->Find("InterstitialAd");
    ASSERT_NE(full, nullptr);
    full->Find("Close")->GetComponent<engine::Button>()->Press();
    // One frame for the close to reach the unit and one more before it is passed on to the
    // callback.
    Step(2);
    EXPECT_TRUE(closed);
    EXPECT_EQ(surface->Root()->Find("InterstitialAd"), nullptr);
}

}  // namespace
