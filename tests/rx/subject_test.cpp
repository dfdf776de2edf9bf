/*
 * Checks how rx::Subject pushes values to its observers, using handlers that write to a local log
 * whose final content shows who ran and in which order. OnNext runs the handlers inside the call
 * itself, so the tests need neither a scheduler nor waiting. The harder cases act on the subject
 * from within a handler: they unsubscribe, subscribe, emit again, throw or destroy it. Lifetime is
 * measured through shared_ptr use counts, because a handler's captures live as long as the handler
 * is held.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "rx/composite_disposable.h"
#include "rx/subject.h"

namespace {

using rx::Disposable;
using rx::Subject;
using Log = std::vector<std::string>;

TEST(Subject, DeliversSynchronouslyInSubscriptionOrder) {
    Subject<int> subject;
    Log log;
    subject.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
    subject.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    subject.OnNext(1);
    log.push_back("|");
    subject.OnNext(2);
    EXPECT_EQ(log, (Log{"a1", "b1", "|", "a2", "b2"}));
}

TEST(Subject, UnsubscribingDuringNotificationSkipsObserversNotYetCalled) {
    Subject<int> subject;
    Log log;
    // Declared ahead of the handler that captures it by reference; the real subscription is
    // assigned below, before the first OnNext.
    Disposable b;
    Disposable a = subject.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        if (v == 1) b.Dispose();
    });
    b = subject.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    Disposable c;
    c = subject.Subscribe([&](int v) {
        log.push_back("c" + std::to_string(v));
        c.Dispose();  // itself, while being called
    });
    subject.Subscribe([&](int v) { log.push_back("d" + std::to_string(v)); });

    subject.OnNext(1);
    subject.OnNext(2);
    // For 1, a disposes b before b's turn, and c removes itself without costing d its call. For 2,
    // a and d are left.
    EXPECT_EQ(log, (Log{"a1", "c1", "d1", "a2", "d2"}));
    a.Dispose();
    // d is still subscribed although its Disposable was discarded: dropping the handle does not
    // unsubscribe.
    EXPECT_TRUE(subject.HasObservers());
}

TEST(Subject, SubscriberAddedDuringNotificationStartsWithNextValue) {
    Subject<int> subject;
    Log log;
    rx::CompositeDisposable disposer;
    subject.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        // Without this check the second value would add a further observer.
        if (v == 1) {
            subject.Subscribe([&](int w) { log.push_back("new" + std::to_string(w)); })
                .AddTo(disposer);
        }
    });
    subject.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(log, (Log{"a1", "b1", "a2", "b2", "new2"}));
}

TEST(Subject, NestedEmissionIsDeliveredDepthFirst) {
    Subject<int> subject;
    Log log;
    subject.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        // The inner OnNext(2) reaches both observers before the outer call goes on to b, so b sees
        // 2 before 1.
        if (v == 1) subject.OnNext(2);
    });
    subject.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    subject.OnNext(1);
    EXPECT_EQ(log, (Log{"a1", "a2", "b2", "b1"}));
}

TEST(Subject, CompletionEndsTheStream) {
    Subject<int> subject;
    Log log;
    subject.Subscribe([&](int v) { log.push_back(std::to_string(v)); },
                      [&] { log.push_back("done"); });
    subject.OnNext(1);
    subject.OnCompleted();
    subject.OnNext(2);
    subject.OnCompleted();
    EXPECT_FALSE(subject.HasObservers());
    EXPECT_TRUE(subject.IsCompleted());

    // A subscriber that comes after completion gets its completion at once, inside Subscribe, and
    // no value.
    subject.Subscribe([&](int) { log.push_back("late value"); },
                      [&] { log.push_back("late done"); });
    EXPECT_EQ(log, (Log{"1", "done", "late done"}));
}

TEST(Subject, ObserverExceptionReachesTheEmitterAndLeavesTheSubjectUsable) {
    Subject<int> subject;
    Log log;
    Disposable second;
    subject.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        if (v == 1) {
            second.Dispose();
            throw std::runtime_error("boom");
        }
    });
    second = subject.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    subject.Subscribe([&](int v) { log.push_back("c" + std::to_string(v)); });

    // The throw ends delivery of 1, so c misses that value; b was disposed just before the throw
    // and misses both.
    EXPECT_THROW(subject.OnNext(1), std::runtime_error);
    subject.OnNext(2);
    EXPECT_EQ(log, (Log{"a1", "a2", "c2"}));
}

TEST(Subject, UnsubscribingOrDestroyingReleasesTheHandler) {
    auto token = std::make_shared<int>(0);
    Disposable d;
    {
        Subject<int> subject;
        d = subject.Subscribe([token](int) {});
        subject.Subscribe([token](int) {});
        // One reference is the local token and one belongs to each of the two handlers.
        EXPECT_EQ(token.use_count(), 3);
        d.Dispose();
        EXPECT_EQ(token.use_count(), 2);
        bool completed = false;
        subject.Subscribe([token](int) {}, [&] { completed = true; });
        // Destroyed below: observers are let go without a completion.
        subject.OnNext(0);
        EXPECT_FALSE(completed);
    }
    EXPECT_EQ(token.use_count(), 1);
    // d was already disposed and its subject is gone, so a repeated Dispose must do nothing.
    d.Dispose();
}

TEST(Subject, ReadOnlyViewSharesObserversAndUnitSubjectsTakeNoArgument) {
    Subject<rx::Unit> tapped;
    rx::Observable<rx::Unit> view = tapped.AsObservable();
    int taps = 0;
    view.Subscribe([&] { ++taps; });
    EXPECT_TRUE(tapped.HasObservers());
    tapped.OnNext();
    tapped.OnNext(rx::Unit{});
    EXPECT_EQ(taps, 2);
}

}  // namespace

namespace {

// A handler may destroy the subject that calls it (a close button destroying its own panel):
// the running handler stays alive to its end, and the observers after it are skipped.
TEST(Subject, DestroyedByItsOwnHandlerFinishesTheCallAndSkipsTheRest) {
    auto subject = std::make_unique<Subject<int>>();
    Log log;
    auto alive = std::make_shared<int>(7);
    subject->Subscribe([&, alive](int v) {
        // Ends the subject's life in the middle of its own OnNext. Reading the captured alive
        // afterwards proves that the closure was not destroyed with it.
        subject.reset();
        log.push_back("a" + std::to_string(v) + "/" + std::to_string(*alive));
    });
    subject->Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    subject->OnNext(1);
    EXPECT_EQ(log, (Log{"a1/7"}));
    EXPECT_EQ(alive.use_count(), 1);  // the handler was released once the call ended
}

}  // namespace
