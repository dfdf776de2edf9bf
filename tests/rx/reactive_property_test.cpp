/*
 * Fixes the delivery rules of ReactiveProperty: a subscriber gets the current value inside
 * Subscribe, and later values inside SetValue if they differ from the stored one. Most of the
 * tests change the property or subscribe to it while a delivery is running. The new value is then
 * stored at once, but its delivery waits in that property's own queue.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "rx/composite_disposable.h"
#include "rx/reactive_property.h"

namespace {

using rx::ReactiveProperty;
using rx::ReadOnlyReactiveProperty;
using Log = std::vector<std::string>;

TEST(ReactiveProperty, ReplaysCurrentValueAndPublishesOnlyChanges) {
    ReactiveProperty<int> prop(5);
    std::vector<int> seen;
    prop.Subscribe([&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{5}));  // during the Subscribe call

    prop.SetValue(5);
    prop.SetValue(6);
    EXPECT_EQ(seen, (std::vector<int>{5, 6}));  // before SetValue returned
    prop.SetValue(6);
    // Skips the equality check, so the second 6 is delivered although nothing changed.
    prop.SetValueAndForceNotify(6);
    EXPECT_EQ(seen, (std::vector<int>{5, 6, 6}));
    EXPECT_EQ(prop.Value(), 6);

    std::vector<int> late;
    prop.Subscribe([&](int v) { late.push_back(v); });
    EXPECT_EQ(late, (std::vector<int>{6}));
}

TEST(ReactiveProperty, ChangesSkipsTheCurrentValue) {
    ReactiveProperty<std::string> prop("a");
    Log seen;
    prop.Changes().Subscribe([&](const std::string& v) { seen.push_back(v); });
    EXPECT_TRUE(seen.empty());
    prop.SetValue("b");
    prop.SetValue("b");
    EXPECT_EQ(seen, (Log{"b"}));
}

// A value set from a handler of the same property is stored at once and delivered after the
// delivery in progress has reached everyone, so all observers see 1 before 2.
TEST(ReactiveProperty, NestedAssignmentIsDeliveredAfterTheCurrentOne) {
    ReactiveProperty<int> prop(0);
    Log log;
    prop.Changes().Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v) + " now " + std::to_string(prop.Value()));
        if (v == 1) {
            // Returns before b has seen 1. That is why b is handed 1 while Value() already reads
            // 2: handlers should use their argument if they need the value being delivered.
            prop.SetValue(2);
            log.push_back("set 2 returned");
        }
    });
    prop.Changes().Subscribe([&](int v) {
        log.push_back("b" + std::to_string(v) + " now " + std::to_string(prop.Value()));
    });
    prop.SetValue(1);
    log.push_back("set 1 returned");
    EXPECT_EQ(log, (Log{"a1 now 1", "set 2 returned", "b1 now 2", "a2 now 2", "b2 now 2",
                        "set 1 returned"}));
}

TEST(ReactiveProperty, AssignmentToAnotherPropertyIsDeliveredAtOnce) {
    ReactiveProperty<int> first(0);
    ReactiveProperty<int> second(0);
    Log log;
    first.Changes().Subscribe([&](int v) {
        log.push_back("first a" + std::to_string(v));
        // The queue belongs to one property, so second is not held up by the delivery of first,
        // and its 10 lands between the two observers of first.
        second.SetValue(v * 10);
    });
    first.Changes().Subscribe([&](int v) { log.push_back("first b" + std::to_string(v)); });
    second.Changes().Subscribe([&](int v) { log.push_back("second " + std::to_string(v)); });
    first.SetValue(1);
    EXPECT_EQ(log, (Log{"first a1", "second 10", "first b1"}));
}

TEST(ReactiveProperty, SubscriberJoiningMidDeliveryGetsEachValueOnce) {
    ReactiveProperty<int> prop(0);
    rx::CompositeDisposable disposer;
    std::vector<int> joined;
    prop.Changes().Subscribe([&](int v) {
        // The same handler is called again for 2 and 3; without this guard it would subscribe and
        // assign again.
        if (v != 1) return;
        prop.SetValue(2);  // queued behind 1
        // The newcomer replays the stored value, 2, whose queued delivery is still to come. That
        // delivery must pass it by, or joined would be 2, 2, 3. The 3 is set afterwards and
        // reaches it normally.
        prop.Subscribe([&](int w) { joined.push_back(w); }).AddTo(disposer);
        prop.SetValue(3);  // queued, and the newcomer is there for it
    });
    prop.SetValue(1);
    EXPECT_EQ(joined, (std::vector<int>{2, 3}));
    EXPECT_EQ(prop.Value(), 3);
}

TEST(ReactiveProperty, ValueSetDuringReplayReachesTheNewSubscriber) {
    ReactiveProperty<int> prop(1);
    std::vector<int> seen;
    prop.Subscribe([&](int v) {
        seen.push_back(v);
        // The new subscriber is still inside its own replay here, yet it must receive the 2;
        // otherwise it would be left with the outdated 1.
        if (v == 1) prop.SetValue(2);  // e.g. a clamp written back
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(ReactiveProperty, ThrowingHandlerKeepsTheValueAndThePropertyUsable) {
    ReactiveProperty<int> prop(0);
    std::vector<int> other;
    prop.Changes().Subscribe([&](int v) {
        if (v == 1) throw std::runtime_error("boom");
    });
    prop.Changes().Subscribe([&](int v) { other.push_back(v); });
    // The value is stored before handlers run, so it survives the throw. The second observer never
    // gets 1. The property must also leave its delivering state, or the following SetValue(2)
    // would only be queued.
    EXPECT_THROW(prop.SetValue(1), std::runtime_error);
    EXPECT_EQ(prop.Value(), 1);
    prop.SetValue(2);
    EXPECT_EQ(other, (std::vector<int>{2}));
}

TEST(ReactiveProperty, ReadOnlyViewFollowsThePropertyAndOutlivesIt) {
    std::optional<ReadOnlyReactiveProperty<int>> view;
    std::vector<int> seen;
    {
        ReactiveProperty<int> prop;
        // The view is declared outside the block so that it outlives the property. It keeps the
        // last value, 3, while the observers are dropped with the property.
        view = prop.AsReadOnly();
        view->Subscribe([&](int v) { seen.push_back(v); });
        prop.SetValue(3);
        EXPECT_EQ(view->Value(), 3);
        EXPECT_TRUE(prop.HasObservers());
    }
    EXPECT_EQ(view->Value(), 3);
    EXPECT_FALSE(view->HasObservers());
    EXPECT_EQ(seen, (std::vector<int>{0, 3}));
}

}  // namespace
