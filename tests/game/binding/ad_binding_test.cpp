// Bindings and actions that follow a rewarded ad unit: its rewards and its loaded state.
#include <gtest/gtest.h>

#include <vector>

#include "binding_scene_fixture.h"
#include "engine/platform/ads_sdk.h"
#include "game/ads/ad_reward.h"
#include "game/binding/action_bool_ad_unit_loaded.h"
#include "game/binding/binding_date_time_from_ad_reward.h"
#include "game/binding/binding_int_from_ad_reward.h"
#include "game/binding/binding_int_from_ad_reward_loaded.h"
#include "game/binding/binding_persist_date_time.h"
#include "game/persistence/encrypt_player_prefs.h"

namespace bindingtest {
namespace {

namespace ads = engine::ads;
using game::AdReward;

constexpr std::int64_t kHour = TimeSpan::TicksPerHour;

// Runs a reward unit against the ads SDK with short, fixed timings, so loads and rewards fall on
// predictable frames. EarnReward plays one full cycle; the tests attach bindings to the unit and
// check what each cycle does to them.
class AdBindingTest : public BindingSceneFixture {
  protected:
    void SetUp() override {
        BindingSceneFixture::SetUp();
        // Both classes keep static state, which is cleared before the settings below so that a
        // reset cannot undo them.
        ads::AdsSdk::ResetForTests();
        game::AdUnitBase::ResetForTests();
        ads::AdsSdk::Settings().latencySeconds = 0.1;
        // Without jitter a load takes the same time in each run: 0.1 s is six frames, well within
        // the 18 that EarnReward waits.
        ads::AdsSdk::Settings().latencyJitterSeconds = 0;
        ads::AdsSdk::Settings().rewardSeconds = 0.5;
        unit = GetScene().CreateRoot("Reward")->AddComponent<AdReward>();
        unit->SetID_Type(game::IdType::TestReward);
    }
    void TearDown() override {
        BindingSceneFixture::TearDown();
        // Comes last, so nothing done during the base teardown can leave SDK state behind for the
        // next test.
        ads::AdsSdk::ResetForTests();
    }
    // Adding a half rounds to the nearest frame, so 0.7 s is 42 frames even if the product falls
    // just short of 42.
    void StepSeconds(double seconds) { Steps(static_cast<int>(seconds * 60 + 0.5)); }
    // Waits for an ad, watches it to the end and closes it.
    void EarnReward() {
        StepSeconds(0.3);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(unit->IsLoaded());
        unit->Show();
        // Runs past the 0.5 s set in SetUp for the reward, so closing comes after it has been
        // earned.
        StepSeconds(0.7);
        unit->Ad()->Close();
        Steps(2);
    }
    // The caller configures the component and then activates its node, so enabling finds the unit
    // and the limits already set.
    template <class T>
    T* AddAsleep(const char* name) {
        Node* node = GetScene().CreateRoot(name);
        node->SetActive(false);
        return node->AddComponent<T>();
    }

    AdReward* unit = nullptr;
};

TEST_F(AdBindingTest, ACounterGrowsPerRewardWithinItsBoundsAndOnlyWhileEnabled) {
    auto* count = AddAsleep<game::BindingInt_FromAdReward>("Count");
    count->SetAdReward(unit);
    count->SetAddValue(1);
    count->SetMax(3);
    count->GetNode()->SetActive(true);
    // Goes 1, 2, 3, and the fourth reward is held at the maximum of 3.
    for (int i = 0; i < 4; ++i) EarnReward();
    EXPECT_EQ(count->Value(), 3);

    count->SetValue(0);
    count->SetEnabled(false);
    EarnReward();
    EXPECT_EQ(count->Value(), 0);
}

TEST_F(AdBindingTest, ARewardOpensAWindowOfOffsetFromItsMomentAndIsStored) {
    auto* end = AddAsleep<game::BindingDateTime_FromAdReward>("NoAdsUntil");
    end->GetNode()->AddComponent<game::BindingPersistDateTime>();
    end->SetAdReward(unit);
    end->SetOffset(kHour);
    end->GetNode()->SetActive(true);
    EXPECT_EQ(end->Value().Ticks(), 0);

    // Read before the ad runs and compared exactly below, which holds because stepping frames does
    // not move this clock.
    const DateTime moment = Clock::UtcNow();
    EarnReward();
    EXPECT_EQ(end->Value(), moment + TimeSpan(kHour));
    EXPECT_EQ(end->Value().Kind(), DateTimeKind::Utc);
    // The entry is stored under the name of the node that carries the persisting component.
    EXPECT_EQ(game::EncryptPlayerPrefs::GetDateTime("NoAdsUntil"), moment + TimeSpan(kHour));
}

TEST_F(AdBindingTest, TheLoadedStateFollowsTheUnitAsAnIntAndAsAnInvertedEvent) {
    auto* loaded = AddAsleep<game::BindingInt_FromAdReward_Loaded>("Loaded");
    // This node is never activated, yet its value follows the unit from here on. The action below
    // reports only once its node is active.
    loaded->SetAdUnit(unit);
    auto* action = AddAsleep<game::ActionBool_AdUnit_Loaded>("Badge");
    action->SetAdUnit(unit);
    action->SetInvert(true);
    std::vector<bool> calls;
    auto listen = action->Target().AddListener([&calls](const bool& v) { calls.push_back(v); });
    std::vector<std::int32_t> values;
    auto sub = loaded->AsObservable().Subscribe([&values](std::int32_t v) { values.push_back(v); });
    action->GetNode()->SetActive(true);
    EXPECT_EQ(calls, (std::vector<bool>{true}));  // nothing loaded yet

    StepSeconds(0.3);
    EXPECT_EQ(loaded->Value(), 1);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    unit->Show();
    Steps(2);
    unit->Ad()->Close();  // a shown ad is used up until the next one loads
    // Four frames have passed since Show, fewer than the six a load takes, so no next ad can have
    // arrived and the unit still counts as empty.
    Steps(2);
    EXPECT_EQ(values, (std::vector<std::int32_t>{0, 1, 0}));
    EXPECT_EQ(calls, (std::vector<bool>{true, false, true}));

    loaded->SetAdUnit(nullptr);
    EXPECT_EQ(loaded->Value(), 0);
    // Both listeners write to local vectors by reference, so they must be gone before the test
    // returns.
    listen.Dispose();
    sub.Dispose();
}

}  // namespace
}  // namespace bindingtest
