// Actions call scene events at life-cycle points, on timers, on bindings and on dates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "binding_scene_fixture.h"
#include "engine/ui/image.h"
#include "game/binding/action_bool_binding.h"
#include "game/binding/action_bool_component.h"
#include "game/binding/action_bool_date_time_now.h"
#include "game/binding/action_bool_timer.h"
#include "game/binding/action_string_binding.h"
#include "game/binding/binding_date_time.h"
#include "game/binding/binding_float.h"
#include "game/binding/binding_int.h"
#include "game/binding/comparator_date_time_now.h"

namespace bindingtest {
namespace {

using game::BindingDateTime;
using game::BindingInt;

// Counted in ticks, so the same constant serves TimeSpan and SetValidTime.
constexpr std::int64_t kHour = TimeSpan::TicksPerHour;
const DateTime kNoon(2026, 12, 24, 12, 0, 0, DateTimeKind::Utc);

// Gathers each bool an action sends into calls, so tests compare the number and order of calls and
// not just the last state. The subscriptions are kept in subs and live until TearDown.
class ActionTest : public BindingSceneFixture {
  protected:
    Node* Root(const char* name) { return GetScene().CreateRoot(name); }
    // Accepts any event with a bool listener. Listening to more than one event mixes their values
    // in arrival order.
    template <class E>
    void Listen(E& event) {
        subs.push_back(event.AddListener([this](const bool& v) { calls.push_back(v); }));
    }
    void TearDown() override {
        // The listeners write to this fixture, so they are removed before the base class takes the
        // rest down.
        for (auto& s : subs) s.Dispose();
        BindingSceneFixture::TearDown();
    }
    // Each call creates its own root, so a begin and an end made this way are independent although
    // both are named "Time".
    BindingDateTime* At(DateTime value) {
        auto* b = Root("Time")->AddComponent<BindingDateTime>();
        b->SetValue(value);
        return b;
    }

    std::vector<bool> calls;
    std::vector<rx::Disposable> subs;
};

TEST_F(ActionTest, AnEnableCallsAtOnceOrAfterItsDelayEvenWhenDisabledMeanwhile) {
    Node* node = Root("A");
    // Configured while inactive, because the activation below is itself the trigger and has to
    // find the settings in place. The other tests here do the same.
    node->SetActive(false);
    auto* action = node->AddComponent<game::ActionBool_Component>();
    action->WhenEnabled() = {game::ActionBoolType::True, 0};
    action->WhenDisabled() = {game::ActionBoolType::False, 2};
    Listen(action->Target());
    node->SetActive(true);
    EXPECT_EQ(calls, (std::vector<bool>{true}));

    // This only starts the two-second delay. The call is still due although the node stays
    // inactive from here on.
    node->SetActive(false);
    Steps(60);  // one second
    EXPECT_EQ(calls, (std::vector<bool>{true}));
    // 60 and 61 steps make 121 frames at 60 a second, one frame past the two-second mark.
    Steps(61);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(ActionTest, CreationAndFirstFrameCallOnceEach) {
    Node* node = Root("A");
    node->SetActive(false);
    auto* action = node->AddComponent<game::ActionBool_Component>();
    action->WhenCreated() = {game::ActionBoolType::False, 0};
    action->WhenStarted() = {game::ActionBoolType::True, 0};
    Listen(action->Target());
    node->SetActive(true);
    Step();
    // Going off and on again must repeat neither call: being created and starting happen once per
    // component, while enabling can happen many times.
    node->SetActive(false);
    node->SetActive(true);
    Step();
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));
}

TEST_F(ActionTest, TimersCallOnceOrRepeatUntilDisabled) {
    Node* node = Root("T");
    node->SetActive(false);
    auto* timer = node->AddComponent<game::ActionBool_Timer>();
    // The values are whether the timer is on, its first delay and its repeat interval. An interval
    // of 0 gives a single call, so true comes once at 1 s while false comes at 0.5 s and every
    // half second after.
    timer->True() = {true, 1, 0};
    timer->False() = {true, 0.5f, 0.5f};
    Listen(timer->Target());
    node->SetActive(true);
    Steps(61);  // just past one second: false at 0.5 and 1, true at 1
    EXPECT_EQ(std::count(calls.begin(), calls.end(), true), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), false), 2);
    // Up to frame 121 the marks at 1.5 and 2 seconds pass, which adds two calls of false and none
    // of true.
    Steps(60);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), true), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), false), 4);
    node->SetActive(false);
    // Two more seconds would have brought four more calls had disabling not stopped the repeat.
    Steps(120);
    EXPECT_EQ(calls.size(), 5u);
}

// The action sends once per published value, not once per change of the resulting bool.
TEST_F(ActionTest, ABoolActionPassesEveryPublishedIntEvenWithTheSameTruth) {
    auto* value = Root("V")->AddComponent<BindingInt>();
    Node* node = Root("A");
    node->SetActive(false);
    auto* action = node->AddComponent<game::ActionBool_Binding>();
    action->SetBindingRef(value);
    action->SetBindingToTarget(game::BindType::Continuous);
    action->SetInvert(true);
    Listen(action->Target());
    node->SetActive(true);
    value->SetValue(2);
    value->SetValue(3);
    value->SetValue(0);
    // The first true is the starting 0, inverted, sent on enable. Then 2 and 3 each give false,
    // although the bool stays the same, and 0 gives true again.
    EXPECT_EQ(calls, (std::vector<bool>{true, false, false, true}));
}

TEST_F(ActionTest, AStringActionFormatsInTheCurrentCulture) {
    auto* value = Root("V")->AddComponent<game::BindingFloat>();
    value->SetValue(2.5f);
    Node* node = Root("A");
    node->SetActive(false);
    auto* action = node->AddComponent<game::ActionString_Binding>();
    action->SetBindingRef(value);
    // Two fixed decimals, so 2.5 arrives as 2.50. The direction is left at its default, which is
    // why the later 3 is not sent.
    action->SetFormat("F2");
    std::vector<std::optional<std::string>> texts;
    subs.push_back(action->Target().AddListener(
        [&texts](const std::optional<std::string>& t) { texts.push_back(t); }));
    node->SetActive(true);
    value->SetValue(3);  // WhenEnabled: once only
    EXPECT_EQ(texts, (std::vector<std::optional<std::string>>{"2.50"}));
}

// The ends are in hours but now is in ticks, so a case can sit a single tick away from an end:
// begin 0 with now 1 is just inside.
struct CompareCase {
    const char* what;
    std::int64_t begin, end;  // hours from noon; end INT64_MIN: no end
    std::int64_t now;         // ticks from noon
    bool invert;
    bool enable;
};

// Both ends are outside the range, and their order does not matter. Each case checks one decision
// in three places: a component's enabled flag, a node's active flag and an event.
TEST_F(ActionTest, TheComparatorIsInsideStrictlyBetweenItsEndsInEitherOrder) {
    constexpr std::int64_t kNoEnd = INT64_MIN;
    const CompareCase cases[] = {
        {"inside", -1, 1, 0, false, true},
        {"reversed ends", 1, -1, 0, false, true},
        {"exactly at the start", 0, 1, 0, false, false},
        {"a tick after the start", 0, 1, 1, false, true},
        {"exactly at the end", -1, 0, 0, false, false},
        {"no end, after the start", -1, kNoEnd, 0, false, true},
        {"no end, before the start", 1, kNoEnd, 0, false, false},
        {"inverted", -1, 1, 0, true, false},
    };
    for (const auto& c : cases) {
        auto* comparator = Root("C")->AddComponent<game::ComparatorDateTime_Now>();
        Node* shown = Root("Shown");
        auto* image = shown->AddComponent<UiImage>();
        comparator->SetBegin(At(kNoon + TimeSpan(c.begin * kHour)));
        // The marker has to be caught before the multiplication, since INT64_MIN times kHour
        // overflows.
        if (c.end != kNoEnd) comparator->SetEnd(At(kNoon + TimeSpan(c.end * kHour)));
        comparator->SetInvert(c.invert);
        comparator->EnableTarget().push_back(image);
        comparator->ActiveTarget().push_back(shown);
        // The list is shared by the whole loop, so values from the previous case are dropped
        // first.
        calls.clear();
        Listen(comparator->EventTarget());
        clock.Set(kNoon + TimeSpan(c.now));
        Step();
        EXPECT_EQ(image->Enabled(), c.enable) << c.what;
        EXPECT_EQ(shown->ActiveSelf(), c.enable) << c.what;
        // Exactly one value is expected, so the first result is reported even when it is false.
        EXPECT_EQ(calls, (std::vector<bool>{c.enable})) << c.what;
        // Removes the comparator, its targets and its times, and the step lets that take effect.
        // Otherwise the old comparator would still react when the next case sets the clock.
        for (Node* root : GetScene().Roots()) Object::Destroy(root);
        Step();
    }
}

TEST_F(ActionTest, TheComparatorFollowsTheClockAcrossMidnightAndBack) {
    auto* comparator = Root("C")->AddComponent<game::ComparatorDateTime_Now>();
    Node* badge = Root("Badge");
    // The window runs from 23:00 to 01:00 on the next day, so it only works if full dates are
    // compared and not times of day.
    comparator->SetBegin(At(DateTime(2026, 12, 24, 23, 0, 0, DateTimeKind::Utc)));
    comparator->SetEnd(At(DateTime(2026, 12, 25, 1, 0, 0, DateTimeKind::Utc)));
    comparator->ActiveTarget().push_back(badge);
    // The order matters: the fifth entry returns to the window after the fourth has left it, which
    // shows that having ended is not final.
    const std::pair<DateTime, bool> steps[] = {
        {DateTime(2026, 12, 24, 22, 59, 0, DateTimeKind::Utc), false},
        {DateTime(2026, 12, 24, 23, 59, 59, DateTimeKind::Utc), true},
        {DateTime(2026, 12, 25, 0, 0, 1, DateTimeKind::Utc), true},
        {DateTime(2026, 12, 25, 1, 0, 1, DateTimeKind::Utc), false},
        {DateTime(2026, 12, 24, 23, 30, 0, DateTimeKind::Utc), true},  // set back
        {DateTime(2026, 12, 20, 0, 0, 0, DateTimeKind::Utc), false},
    };
    for (const auto& [now, active] : steps) {
        clock.Set(now);
        Step();
        EXPECT_EQ(badge->ActiveSelf(), active) << now.Ticks();
    }
}

// Two separate questions are asked: whether the end is still ahead of now, and whether it is
// farther ahead than a reward could have put it.
TEST_F(ActionTest, ARewardEndTooFarAheadIsInvalidAfterTheClockWasSetBack) {
    auto* end = At(kNoon + TimeSpan(kHour));  // a one-hour reward earned at noon
    auto* check = Root("R")->AddComponent<game::ActionBool_DateTimeNow>();
    check->SetBindingDateTime(end);
    // At noon the end lies exactly one valid time ahead, which is still accepted. Only a greater
    // distance is invalid.
    check->SetValidTime(kHour);
    EXPECT_TRUE(check->RewardIsValid());
    EXPECT_FALSE(check->RewardDateTimeIsInvalid());

    // Now equals the end, and at that very tick the reward no longer counts as running.
    clock.Set(kNoon + TimeSpan(kHour));  // the reward just ran out
    EXPECT_FALSE(check->RewardIsValid());
    EXPECT_FALSE(check->RewardDateTimeIsInvalid());

    // The end is now 25 hours ahead where one hour is allowed, so it still counts as running but
    // is reported as invalid.
    clock.Set(kNoon - TimeSpan(TimeSpan::TicksPerDay));  // the device went back a day
    EXPECT_TRUE(check->RewardIsValid());
    EXPECT_TRUE(check->RewardDateTimeIsInvalid());

    // A wrapped sum of now and this span would turn negative and make the end look too far ahead,
    // so the expected answer is false.
    check->SetValidTime(INT64_MAX);  // saturates instead of wrapping
    EXPECT_FALSE(check->RewardDateTimeIsInvalid());
}

}  // namespace
}  // namespace bindingtest
