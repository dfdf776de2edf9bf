/*
 * Exercises the stream operators by pushing values into a Subject or ReactiveProperty by hand and
 * recording what reaches the subscriber. Everything runs synchronously inside OnNext, SetValue or
 * Subscribe, so results can be checked on the next line. Besides the values, the tests check
 * completion and, through HasObservers, whether an operator lets go of its source when it is
 * finished.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "rx/composite_disposable.h"
#include "rx/observable.h"
#include "rx/reactive_property.h"
#include "rx/subject.h"

namespace {

using rx::Disposable;
using rx::Observable;
using rx::ReactiveProperty;
using rx::Subject;
using Ints = std::vector<int>;

// Feeds 1..6 through `chain` and records what comes out, with -1 for the completion.
Ints Feed(const std::function<Observable<int>(Observable<int>)>& chain) {
    Subject<int> source;
    Ints out;
    // Subscribes before the loop because a Subject does not replay earlier values to a late
    // subscriber.
    chain(source).Subscribe([&](int v) { out.push_back(v); }, [&] { out.push_back(-1); });
    for (int i = 1; i <= 6; ++i) source.OnNext(i);
    source.OnCompleted();
    return out;
}

TEST(Operators, SingleSourceOperators) {
    struct Case {
        const char* name;
        std::function<Observable<int>(Observable<int>)> chain;
        Ints expected;
    };
    // Some results need a second look. StartWith puts its value in front of what is already there,
    // so the one applied last comes out first. DistinctUntilChanged sees 0, 0, 1, 1, 1, 2 after
    // the integer division. In the merge case the -1 right after 1 is the negated value, and only
    // the final -1 marks completion.
    const std::vector<Case> cases = {
        {"Select",
         [](auto s) { return s.Select([](int v) { return v * 10; }); },
         {10, 20, 30, 40, 50, 60, -1}},
        {"Where", [](auto s) { return s.Where([](int v) { return v % 2 == 0; }); }, {2, 4, 6, -1}},
        {"Skip", [](auto s) { return s.Skip(4); }, {5, 6, -1}},
        {"Take", [](auto s) { return s.Take(2); }, {1, 2, -1}},
        {"Take more than come", [](auto s) { return s.Take(10); }, {1, 2, 3, 4, 5, 6, -1}},
        {"Take zero", [](auto s) { return s.Take(0); }, {-1}},
        {"First", [](auto s) { return s.First(); }, {1, -1}},
        {"First matching", [](auto s) { return s.First([](int v) { return v > 3; }); }, {4, -1}},
        {"StartWith",
         [](auto s) { return s.StartWith(0).StartWith(-5); },
         {-5, 0, 1, 2, 3, 4, 5, 6, -1}},
        {"DistinctUntilChanged",
         [](auto s) { return s.Select([](int v) { return v / 3; }).DistinctUntilChanged(); },
         {0, 1, 2, -1}},
        {"Merge with itself",
         [](auto s) { return s.Merge(s.Select([](int v) { return -v; })); },
         {1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6, -1}},
    };
    for (const auto& c : cases) EXPECT_EQ(Feed(c.chain), c.expected) << c.name;
}

TEST(Operators, TakeUnsubscribesUpstreamEvenDuringTheReplay) {
    Subject<int> subject;
    int count = 0;
    subject.Take(2).Subscribe([&] { ++count; });
    subject.OnNext(0);
    EXPECT_TRUE(subject.HasObservers());
    // The second value uses up Take(2), which must release the subject during this very call
    // rather than on a third value.
    subject.OnNext(0);
    EXPECT_FALSE(subject.HasObservers());

    // The property's replay completes First before Subscribe has returned a handle.
    ReactiveProperty<int> prop(7);
    Ints seen;
    prop.First().Subscribe([&](int v) { seen.push_back(v); });
    // First has to remember that it has finished and drop the upstream handle as soon as it
    // receives it; otherwise the property would keep a dead observer.
    EXPECT_FALSE(prop.HasObservers());
    prop.SetValue(8);
    EXPECT_EQ(seen, (Ints{7}));
}

TEST(Operators, DoRunsBeforeDownstreamAndUnitHandlersTakeNoValue) {
    Subject<int> subject;
    std::vector<std::string> log;
    // Do sits upstream of the subscriber, so both its value action and its completion action log
    // ahead of the subscriber's own. AsUnit discards the value, which is why the last handlers
    // take no argument.
    subject
        .Do([&](int v) { log.push_back("do" + std::to_string(v)); },
            [&] { log.push_back("do end"); })
        .AsUnit()
        .Subscribe([&] { log.push_back("tap"); }, [&] { log.push_back("end"); });
    subject.OnNext(1);
    subject.OnCompleted();
    EXPECT_EQ(log, (std::vector<std::string>{"do1", "tap", "do end", "end"}));
}

TEST(Operators, PairwiseGivesPreviousAndCurrent) {
    Subject<int> subject;
    std::vector<rx::Pair<int>> pairs;
    // The first value has no predecessor and yields nothing, so 1, 2, 5 gives the two pairs (1, 2)
    // and (2, 5).
    subject.Pairwise().Subscribe([&](const rx::Pair<int>& p) { pairs.push_back(p); });
    subject.OnNext(1);
    EXPECT_TRUE(pairs.empty());
    subject.OnNext(2);
    subject.OnNext(5);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], (rx::Pair<int>{1, 2}));
    EXPECT_EQ(pairs[1].previous, 2);
    EXPECT_EQ(pairs[1].current, 5);
}

TEST(Operators, CombineLatestWaitsForEverySourceThenEmitsOnEachValue) {
    Subject<int> a;
    Subject<std::string> b;
    std::vector<std::string> out;
    bool completed = false;
    rx::CombineLatest(a, b).Subscribe(
        [&](const std::tuple<int, std::string>& t) {
            out.push_back(std::to_string(std::get<0>(t)) + std::get<1>(t));
        },
        [&] { completed = true; });
    a.OnNext(1);
    // Overwrites 1 before b has produced anything, so the first output is 2x and 1 never appears.
    a.OnNext(2);
    EXPECT_TRUE(out.empty());
    b.OnNext("x");
    a.OnNext(3);
    b.OnNext("y");
    EXPECT_EQ(out, (std::vector<std::string>{"2x", "3x", "3y"}));

    a.OnCompleted();
    b.OnNext("z");  // the completed source keeps its latest value
    EXPECT_FALSE(completed);
    b.OnCompleted();
    EXPECT_TRUE(completed);
    EXPECT_EQ(out.back(), "3z");
}

TEST(Operators, CombineLatestOfPropertiesEmitsAtOnce) {
    ReactiveProperty<float> size(100);
    ReactiveProperty<bool> shown(false);
    Ints heights;
    // Both properties replay on subscription, so the pair (100, false) gives 0 at once. Then (100,
    // true) gives 100 and (50, true) gives 50.
    size.CombineLatest(shown, [](float s, bool on) { return on ? static_cast<int>(s) : 0; })
        .Subscribe([&](int h) { heights.push_back(h); });
    shown.SetValue(true);
    size.SetValue(50);
    EXPECT_EQ(heights, (Ints{0, 100, 50}));

    std::vector<Ints> lists;
    ReactiveProperty<int> third(3);
    // The list overload emits a whole vector each time, in source order, whichever source changed.
    rx::CombineLatest(
        std::vector<Observable<int>>{size.Select([](float s) { return int(s); }), third})
        .Subscribe([&](const Ints& v) { lists.push_back(v); });
    third.SetValue(4);
    EXPECT_EQ(lists, (std::vector<Ints>{{50, 3}, {50, 4}}));
}

TEST(Operators, CombineLatestCompletesWhenASourceEndsWithoutValue) {
    Subject<int> a;
    Subject<int> b;
    bool completed = false;
    rx::CombineLatest(a, b).Subscribe([] {}, [&] { completed = true; });
    a.OnNext(1);
    // b ends without ever giving a value, so no combination can be formed any more. The result
    // completes right away and releases a, unlike a source that ends after a value, whose last
    // value stays in use.
    b.OnCompleted();
    EXPECT_TRUE(completed);
    EXPECT_FALSE(a.HasObservers());
}

TEST(Operators, MergeCompletesAfterAllAndDisposesAll) {
    Subject<int> a;
    Subject<int> b;
    Subject<int> c;
    Ints out;
    Disposable d =
        rx::Merge(a, b, c).Subscribe([&](int v) { out.push_back(v); }, [&] { out.push_back(-1); });
    b.OnNext(2);
    a.OnNext(1);
    a.OnCompleted();
    c.OnNext(3);
    b.OnCompleted();
    // No -1 yet: a and b have completed, but c is still open.
    EXPECT_EQ(out, (Ints{2, 1, 3}));
    d.Dispose();
    EXPECT_FALSE(c.HasObservers());

    out.clear();
    Subject<int> x;
    // The same subject is merged twice, which makes two subscriptions. Both completions must be
    // counted, yet only one -1 may come out.
    rx::Merge(std::vector<Observable<int>>{x, x}).Subscribe([] {}, [&] { out.push_back(-1); });
    x.OnCompleted();
    EXPECT_EQ(out, (Ints{-1}));
}

TEST(Operators, TakeUntilStopsAtTheFirstSignal) {
    Subject<int> values;
    Subject<rx::Unit> stop;
    Ints out;
    values.TakeUntil(stop).Subscribe([&](int v) { out.push_back(v); }, [&] { out.push_back(-1); });
    values.OnNext(1);
    // The signal completes the stream, hence the -1, and releases both the values and the signal
    // source.
    stop.OnNext();
    values.OnNext(2);
    EXPECT_EQ(out, (Ints{1, -1}));
    EXPECT_FALSE(values.HasObservers());
    EXPECT_FALSE(stop.HasObservers());
}

TEST(Operators, ShareKeepsOneUpstreamSubscriptionWhileAnySubscriberLives) {
    Subject<int> subject;
    int subscriptions = 0;
    int selects = 0;
    // Wraps the subject to count how often something upstream is really subscribed.
    Observable<int> counted = Observable<int>::Create([&](rx::ObserverPtr<int> o) {
        ++subscriptions;
        return subject.Subscribe(std::move(o));
    });
    // Do sits above Share, so it runs once per value and not once per subscriber.
    Observable<int> shared = counted.Do([&] { ++selects; }).Share();

    Ints a;
    Ints b;
    Disposable da = shared.Subscribe([&](int v) { a.push_back(v); });
    Disposable db = shared.Subscribe([&](int v) { b.push_back(v); });
    subject.OnNext(1);
    EXPECT_EQ(subscriptions, 1);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(a, (Ints{1}));
    EXPECT_EQ(b, (Ints{1}));

    da.Dispose();
    EXPECT_TRUE(subject.HasObservers());
    // The upstream subscription is counted by subscribers and ends with the last one; disposing da
    // alone left it open.
    db.Dispose();
    EXPECT_FALSE(subject.HasObservers());

    // With no subscribers left, this connects afresh, so subscriptions becomes 2. The earlier 1 is
    // not replayed, and a only gains the 2.
    shared.Subscribe([&](int v) { a.push_back(v); });
    EXPECT_EQ(subscriptions, 2);
    subject.OnNext(2);
    EXPECT_EQ(a, (Ints{1, 2}));
}

TEST(Operators, ShareReconnectsAfterUpstreamCompleted) {
    int subscriptions = 0;
    Observable<int> once = Observable<int>::Create([&](rx::ObserverPtr<int> o) {
        // This source emits and completes inside Subscribe, before Share has been given its
        // handle. Share must still forget the finished connection, so the second subscriber
        // triggers a new run and receives 2 instead of an old value or a bare completion.
        ++subscriptions;
        o->OnNext(subscriptions);
        o->OnCompleted();
        return Disposable{};
    });
    Observable<int> shared = once.Share();
    Ints out;
    shared.Subscribe([&](int v) { out.push_back(v); }, [&] { out.push_back(-1); });
    shared.Subscribe([&](int v) { out.push_back(v); }, [&] { out.push_back(-1); });
    EXPECT_EQ(out, (Ints{1, -1, 2, -1}));
}

TEST(Operators, HandlerExceptionPropagatesThroughTheChainToTheEmitter) {
    Subject<int> subject;
    subject.Select([](int v) { return v + 1; })
        .Where([](int v) { return v > 1; })
        .Subscribe([](int v) {
            // The handler sees the value after the increment, so it is the emitted 2 that throws.
            // Emitting 3 afterwards arrives as 4 and shows that the subject can still be used.
            if (v == 3) throw std::logic_error("bad");
        });
    EXPECT_NO_THROW(subject.OnNext(1));
    EXPECT_THROW(subject.OnNext(2), std::logic_error);
    EXPECT_NO_THROW(subject.OnNext(3));
}

// Destroying a handle does not dispose it. A subscription ends through an explicit Dispose or
// through the group that holds the handle.
TEST(Operators, DroppedHandleKeepsTheSubscriptionAlive) {
    Subject<int> subject;
    Ints out;
    {
        (void)subject.Select([](int v) { return v; }).Subscribe([&](int v) { out.push_back(v); });
    }
    subject.OnNext(4);
    EXPECT_EQ(out, (Ints{4}));
}

}  // namespace
