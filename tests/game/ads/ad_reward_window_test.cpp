/*
 * Checks the component that turns a watched rewarded ad into a timed window and switches a set of
 * targets while it is open. Build wires an ad unit, an optional stored end and targets of four
 * kinds to the window; WatchReward then plays an ad through and Switched reads the targets back.
 * SetUp fixes the clock, so ends can be compared to the tick. The tests look at the same outcome
 * from three sides: the targets, ValidEndTime and the values published by Rewarded.
 */
#include "game/ads/ad_reward_support_date_time.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/ads_sdk.h"
#include "game/ads/ad_reward.h"
#include "game/ads/ad_unit_base.h"
#include "game/binding/binding_date_time.h"
#include "rx/main_thread_scheduler.h"
#include "tests/support/ads_fixture.h"

namespace {

namespace ads = engine::ads;
using engine::Clock;
using engine::DateTime;
using engine::TimeSpan;

constexpr std::int64_t kHour = TimeSpan::TicksPerHour;

// Has no behaviour of its own; its enabled flag is what the window flips and Switched reads.
class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe)
};

class AdRewardWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The 80 frames in WatchReward, about 1.33 s, must outlast this for the reward to be
        // earned.
        ads::AdsSdk::Settings().rewardSeconds = 1;
        Clock::SetFixed(start);
    }
    void TearDown() override { Clock::ResetForTests(); }
    // The window over a banner-like component, its node and their opposites.
    void Build(std::optional<DateTime> stored_end) {
        engine::Node* root = scene.CreateRoot("Ads");
        unit = root->AddComponent<game::AdReward>();
        unit->SetID_Type(game::IdType::TestReward);
        end = root->AddComponent<game::BindingDateTime>();
        if (stored_end) end->SetValue(*stored_end);
        offWhileRewarded = scene.CreateRoot("Banner")->AddComponent<Probe>();
        onWhileRewarded = scene.CreateRoot("Thanks")->AddComponent<Probe>();
        // The targets start in their normal state, so a switch shows up as a change in each of the
        // four kinds.
        onWhileRewarded->SetEnabled(false);
        shownNode = scene.CreateRoot("NoAdsBadge");
        shownNode->SetActive(false);
        hiddenNode = scene.CreateRoot("RemoveAdsButton");
        engine::Node* holder = scene.CreateRoot("Window");
        holder->SetActive(false);  // wired before it first enables, as a loaded scene is
        window = holder->AddComponent<game::AdRewardSupport_DateTime>();
        window->SetUnit(unit, end, kHour);
        window->TargetsEnable().emplace_back(onWhileRewarded);
        window->TargetsDisable().emplace_back(offWhileRewarded);
        window->TargetsActive().emplace_back(shownNode);
        window->TargetsInactive().emplace_back(hiddenNode);
        window->TargetsActive().emplace_back(nullptr);  // missing entries are skipped
        // Subscribed before the node is activated, so the list begins with the initial state: the
        // leading false in the expected vectors.
        window->Rewarded().Subscribe([this](bool r) { rewarded.push_back(r); });
        holder->SetActive(true);
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60.0);
    }
    void WatchReward() {
        Step(30);  // loaded
        ASSERT_TRUE(unit->IsLoaded());
        unit->Show();
        Step(80);  // the clip runs past its reward
        unit->Ad()->Close();
        Step(2);
    }
    // Whether every target is in its rewarded state (false: every one in its normal state).
    bool Switched() {
        // Each flag is true when its target is in the rewarded state, hence the two negations. A
        // mismatch fails the test without stopping it, and the first target's state is returned.
        const bool on = onWhileRewarded->Enabled(), off = !offWhileRewarded->Enabled(),
                   shown = shownNode->ActiveSelf(), hidden = !hiddenNode->ActiveSelf();
        EXPECT_TRUE(on == off && off == shown && shown == hidden) << "the targets disagree";
        return on;
    }

    // Declared before the engine, so it is constructed first and destroyed after the scene and its
    // components.
    engine::testing::FreshAdNetwork network;
    const DateTime start = DateTime(2026, 12, 24, 12, 0, 0, engine::DateTimeKind::Utc);
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    game::AdReward* unit = nullptr;
    game::BindingDateTime* end = nullptr;
    Probe* offWhileRewarded = nullptr;
    Probe* onWhileRewarded = nullptr;
    engine::Node* shownNode = nullptr;
    engine::Node* hiddenNode = nullptr;
    game::AdRewardSupport_DateTime* window = nullptr;
    std::vector<bool> rewarded;
};

TEST_F(AdRewardWindowTest, ARewardOpensTheWindowUntilTheNextStart) {
    Build(std::nullopt);
    EXPECT_FALSE(Switched());
    WatchReward();
    EXPECT_TRUE(Switched());
    EXPECT_EQ(window->ValidEndTime().Ticks(), Clock::UtcNow().Ticks() + kHour);

    // The window ends while the game runs: the targets stay switched.
    Clock::Advance(TimeSpan(2 * kHour));
    Step();
    EXPECT_TRUE(Switched());
    // There is no second false: running past the end publishes nothing.
    EXPECT_EQ(rewarded, (std::vector<bool>{false, true}));

    // Disabling returns the targets to normal.
    window->SetEnabled(false);
    EXPECT_FALSE(Switched());
}

TEST_F(AdRewardWindowTest, StoredEndsBeyondOneWindowAreClearedAsAClockMovedBack) {
    struct Case {
        const char* what;
        std::int64_t end_from_now;  // ticks
        bool switched;
        bool cleared;
    };
    // The limit is inclusive: an end exactly one hour ahead still counts as open, while two hours
    // ahead is more than one reward grants.
    const Case cases[] = {
        {"half the window left", kHour / 2, true, false},
        {"exactly one window left", kHour, true, false},
        {"two windows ahead", 2 * kHour, false, true},
        {"ended", -kHour, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::Node*> roots;
        // The roots of the previous pass are copied first, so that destroying them does not
        // disturb the list being walked. The fixture's pointers are stale from here until Build
        // assigns them again.
        for (engine::Node* root : scene.Roots()) roots.push_back(root);
        for (engine::Node* root : roots) engine::Object::DestroyImmediate(root);
        rewarded.clear();
        Build(DateTime(start.Ticks() + c.end_from_now, engine::DateTimeKind::Utc));
        EXPECT_EQ(Switched(), c.switched);
        // Zero ticks mean cleared. An end that has merely passed keeps its value, so the last case
        // is neither switched nor cleared.
        EXPECT_EQ(window->ValidEndTime().Ticks() == 0, c.cleared);
    }
}

TEST_F(AdRewardWindowTest, ClockSetBackAcrossAnOpenWindowClosesIt) {
    Build(std::nullopt);
    WatchReward();
    ASSERT_TRUE(Switched());
    // The end lies an hour after the reward, so from a clock three hours back it is four hours
    // ahead, beyond the one-hour limit.
    Clock::SetFixed(DateTime(start.Ticks() - 3 * kHour, engine::DateTimeKind::Utc));
    Step();
    EXPECT_FALSE(Switched());
    EXPECT_EQ(window->ValidEndTime().Ticks(), 0);
    EXPECT_EQ(rewarded, (std::vector<bool>{false, true, false}));
    // A new reward still opens a window from the (moved) clock.
    WatchReward();
    EXPECT_TRUE(Switched());
}

}  // namespace
