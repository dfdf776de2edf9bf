/*
 * Drives the frame and time based rx streams with a FrameLoop, which lets each test advance frames
 * and time by hand, so results are exact and need no sleeping. A test subscribes, steps the loop
 * and compares what arrived, often together with the frame number or time of arrival. The
 * FromAsync tests add real worker threads, which are joined before the loop steps, so that
 * delivery can be pinned to the step and not to the worker.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "rx/composite_disposable.h"
#include "rx/from_async.h"
#include "rx/subject.h"
#include "rx/time_streams.h"
#include "tests/rx/frame_loop.h"

namespace {

using rx::Clock;
using rx::Disposable;
using rx::Subject;
using rx::testing::FrameLoop;
using Frames = std::vector<std::int64_t>;

TEST(TimeStreams, EveryUpdateAndEveryLateUpdateEmitTheFrameCount) {
    FrameLoop loop;
    rx::CompositeDisposable disposer;
    Frames update;
    Frames late;
    rx::EveryUpdate().Subscribe([&](std::int64_t f) { update.push_back(f); }).AddTo(disposer);
    rx::EveryLateUpdate().Subscribe([&](std::int64_t f) { late.push_back(f); }).AddTo(disposer);
    loop.Steps(3);
    disposer.Clear();
    // A frame after Clear must add nothing, so both lists stop at 3.
    loop.Step();
    EXPECT_EQ(update, (Frames{1, 2, 3}));
    EXPECT_EQ(late, (Frames{1, 2, 3}));
}

TEST(TimeStreams, FrameCountedStreams) {
    FrameLoop loop;
    loop.Steps(4);  // subscribe during frame 4, after its RunUpdate
    Frames next;
    Frames once;
    Frames periodic;
    rx::NextFrame().Subscribe([&] { next.push_back(loop.Frame()); });
    rx::TimerFrame(2).Subscribe([&] { once.push_back(loop.Frame()); });
    // Packs frame and tick into one number. Subscribed in frame 4, it fires one frame later and
    // then at intervals of three: frames 5, 8 and 11 with ticks 0, 1 and 2 give 50, 81 and 112.
    Disposable d = rx::TimerFrame(1, 3).Subscribe(
        [&](std::int64_t n) { periodic.push_back(loop.Frame() * 10 + n); });
    loop.Steps(8);
    d.Dispose();
    EXPECT_EQ(next, (Frames{5}));
    EXPECT_EQ(once, (Frames{6}));
    EXPECT_EQ(periodic, (Frames{50, 81, 112}));
}

TEST(TimeStreams, NextFrameSubscribedBeforeTheSchedulerRunsStillWaitsAFrame) {
    FrameLoop loop;
    std::optional<std::int64_t> fired;
    // Begin starts the frame without running the scheduler, which leaves room to subscribe ahead
    // of RunUpdate. That RunUpdate belongs to frame 1 and must not count as the next frame.
    loop.Begin(0.1);  // frame 1 begins; a component's Update subscribes
    rx::NextFrame().Subscribe([&] { fired = loop.Frame(); });
    FrameLoop::Scheduler().RunUpdate();
    EXPECT_FALSE(fired);
    loop.Step();
    EXPECT_EQ(fired, 2);
}

TEST(TimeStreams, DelayFrameShiftsValuesAndCompletion) {
    FrameLoop loop;
    Subject<int> subject;
    std::vector<std::string> log;
    subject.DelayFrame(2).Subscribe(
        [&](int v) { log.push_back(std::to_string(v) + "@" + std::to_string(loop.Frame())); },
        [&] { log.push_back("end@" + std::to_string(loop.Frame())); });
    subject.OnNext(1);
    loop.Step();
    subject.OnNext(2);
    subject.OnCompleted();
    loop.Steps(4);
    // Value 1 is sent in frame 0 and arrives in frame 2. Value 2 and the completion are both sent
    // in frame 1 and arrive in frame 3, still in that order.
    EXPECT_EQ(log, (std::vector<std::string>{"1@2", "2@3", "end@3"}));
}

TEST(TimeStreams, DelayUsesScaledOrUnscaledTime) {
    FrameLoop loop;
    loop.SetTimeScale(0.5);
    Subject<int> subject;
    std::vector<std::string> log;
    auto record = [&](const char* name) {
        return [&log, &loop, name](int v) {
            log.push_back(std::string(name) + std::to_string(v) + "@" +
                          std::to_string(loop.UnscaledTime()).substr(0, 3));
        };
    };
    subject.Delay(1.0).Subscribe(record("scaled"));
    subject.Delay(1.0, Clock::Unscaled).Subscribe(record("unscaled"));
    subject.OnNext(7);
    // Each step adds 0.5 unscaled but 0.25 scaled seconds. The unscaled delay of 1.0 ends after
    // two steps, the scaled one after four, when unscaled time is 2.0.
    for (int i = 0; i < 5; ++i) loop.Step(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled7@1.0", "scaled7@2.0"}));
}

TEST(TimeStreams, DelayKeepsOrderDelaysCompletionAndDisposeCancelsPending) {
    FrameLoop loop;
    Subject<int> subject;
    std::vector<int> out;
    bool done = false;
    subject.Delay(0.5).Subscribe([&](int v) { out.push_back(v); }, [&] { done = true; });
    subject.OnNext(1);
    loop.Step(0.25);
    // Sent at 0.25, so value 2 and the completion are due at 0.75, while value 1 is due at 0.5.
    subject.OnNext(2);
    subject.OnCompleted();
    loop.Step(0.25);
    EXPECT_EQ(out, (std::vector<int>{1}));
    EXPECT_FALSE(done);
    loop.Step(0.25);
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    EXPECT_TRUE(done);

    Subject<int> other;
    std::vector<int> cancelled;
    Disposable d = other.Delay(0.5).Subscribe([&](int v) { cancelled.push_back(v); });
    other.OnNext(3);
    loop.Step(0.25);
    d.Dispose();
    // Disposing the delayed stream also detaches it from its source, besides dropping the pending
    // 3.
    EXPECT_FALSE(other.HasObservers());
    loop.Step(1);
    EXPECT_TRUE(cancelled.empty());
}

TEST(TimeStreams, EveryValueChangedPublishesFirstValueThenChanges) {
    FrameLoop loop;
    int polled = 3;
    std::vector<int> seen;
    Disposable d =
        rx::EveryValueChanged([&] { return polled; }).Subscribe([&](int v) { seen.push_back(v); });
    // The first value is published inside Subscribe, before a frame has run.
    EXPECT_EQ(seen, (std::vector<int>{3}));
    loop.Step();
    polled = 4;
    loop.Step();
    loop.Step();
    polled = 3;
    loop.Step();
    d.Dispose();
    polled = 9;
    loop.Step();
    // Going back to 3 counts as a change, because the comparison is with the last value and not
    // with all earlier ones. The step with an unchanged 4 publishes nothing.
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 3}));
}

TEST(TimeStreams, FromAsyncDeliversAWorkerResultOnTheMainThread) {
    FrameLoop loop;
    std::thread worker;
    std::vector<std::string> log;
    std::thread::id deliveredOn;
    rx::FromAsync<std::string>([&](rx::AsyncResolver<std::string> resolve) {
        worker = std::thread([resolve] {
            resolve("body");
            // The first result settles the request; a later call has no effect.
            resolve("ignored");
        });
    })
        .Subscribe(
            [&](const std::string& v) {
                log.push_back(v);
                deliveredOn = std::this_thread::get_id();
            },
            [&] { log.push_back("done"); });
    worker.join();
    // The worker has finished by now, so an empty log shows that the result waits for the loop.
    EXPECT_TRUE(log.empty());
    // The waiting result asks for a frame, so that a loop which is otherwise idle would still
    // deliver it.
    EXPECT_TRUE(FrameLoop::Scheduler().WantsFrame());
    loop.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"body", "done"}));
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST(TimeStreams, FromAsyncCompletesWithoutValueWhenTheResolverIsAbandoned) {
    FrameLoop loop;
    std::thread worker;
    std::vector<std::string> log;
    rx::FromAsync<int>([&](rx::AsyncResolver<int> resolve) {
        // The resolver copy captured by the thread goes away with it. Once no copy is left, a
        // result can no longer come, and the stream completes.
        worker = std::thread([resolve] {});  // gives up without a result
    }).Subscribe([&](int) { log.push_back("value"); }, [&] { log.push_back("done"); });
    worker.join();
    EXPECT_TRUE(log.empty());
    loop.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

TEST(TimeStreams, FromAsyncUnsubscribedBeforeTheResultCancelsAndDropsIt) {
    FrameLoop loop;
    // Holds a resolver beyond the start function, so the test can answer after the subscription
    // has been disposed.
    std::optional<rx::AsyncResolver<int>> pending;
    int cancels = 0;
    int starts = 0;
    auto request = rx::FromAsync<int>([&](rx::AsyncResolver<int> resolve) {
        ++starts;
        pending = resolve;
        // The returned Disposable is run on unsubscribing and stands for cancelling the request.
        return Disposable::Create([&] { ++cancels; });
    });
    std::vector<int> got;
    Disposable d = request.Subscribe([&](int v) { got.push_back(v); });
    d.Dispose();
    (*pending)(5);
    loop.Step();
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(cancels, 1);

    request.Subscribe([&](int v) { got.push_back(v); });  // each subscription runs its own request
    (*pending)(6);
    loop.Step();
    EXPECT_EQ(starts, 2);
    // The 5 was sent to the disposed subscription and is lost; the second subscription has its own
    // resolver and receives 6.
    EXPECT_EQ(got, (std::vector<int>{6}));
}

}  // namespace
