/*
 * Turns scheduler calls into cold streams: each factory captures its arguments in a Create lambda,
 * and the wait starts when that lambda runs for a subscriber. The Disposable that the scheduler
 * returns becomes the subscription. One-shot streams emit and then complete, repeating ones keep a
 * counter inside their callback, and the update streams pass the observer straight to the
 * scheduler.
 */
#include "rx/time_streams.h"

namespace rx {

namespace {

MainThreadScheduler& Scheduler() {
    return MainThreadScheduler::Instance();
}

}  // namespace

Observable<std::int64_t> Timer(double dueSeconds, Clock clock) {
    return Observable<std::int64_t>::Create(
        [dueSeconds, clock](ObserverPtr<std::int64_t> observer) -> Disposable {
            if (dueSeconds <= 0) {
                observer->OnNext(0);
                observer->OnCompleted();
                // Nothing was scheduled, so there is nothing to cancel and the Disposable is
                // empty.
                return {};
            }
            return Scheduler().ScheduleTimer(dueSeconds, clock, [observer] {
                observer->OnNext(0);
                observer->OnCompleted();
            });
        });
}

Observable<std::int64_t> Timer(double dueSeconds, double periodSeconds, Clock clock) {
    return Observable<std::int64_t>::Create([dueSeconds, periodSeconds, clock](
                                                ObserverPtr<std::int64_t> observer) -> Disposable {
        // With dueSeconds 0 and periodSeconds 2, the value 0 goes out now, first becomes 1 and due
        // becomes 2, so the scheduler's first call emits 1 after two seconds.
        std::int64_t first = 0;
        double due = dueSeconds;
        if (dueSeconds <= 0) {
            observer->OnNext(first++);
            due = periodSeconds;
        }
        // n belongs to this callback, so every subscription counts for itself.
        return Scheduler().SchedulePeriodic(
            due, periodSeconds, clock, [observer, n = first]() mutable { observer->OnNext(n++); });
    });
}

Observable<std::int64_t> Interval(double periodSeconds, Clock clock) {
    return Timer(periodSeconds, periodSeconds, clock);
}

Observable<std::int64_t> TimerFrame(std::int64_t dueFrames) {
    return Observable<std::int64_t>::Create(
        [dueFrames](ObserverPtr<std::int64_t> observer) -> Disposable {
            if (dueFrames <= 0) {
                observer->OnNext(0);
                observer->OnCompleted();
                return {};
            }
            return Scheduler().ScheduleFrames(dueFrames, 0, [observer] {
                observer->OnNext(0);
                observer->OnCompleted();
            });
        });
}

Observable<std::int64_t> TimerFrame(std::int64_t dueFrames, std::int64_t periodFrames) {
    // A period of 0 is what the one-shot streams pass to ScheduleFrames, so it is raised to 1
    // here: TimerFrame(3, 0) repeats every frame after the third.
    if (periodFrames < 1) periodFrames = 1;
    return Observable<std::int64_t>::Create(
        [dueFrames, periodFrames](ObserverPtr<std::int64_t> observer) -> Disposable {
            std::int64_t first = 0;
            std::int64_t due = dueFrames;
            if (dueFrames <= 0) {
                observer->OnNext(first++);
                due = periodFrames;
            }
            return Scheduler().ScheduleFrames(
                due, periodFrames, [observer, n = first]() mutable { observer->OnNext(n++); });
        });
}

Observable<Unit> NextFrame() {
    return Observable<Unit>::Create([](ObserverPtr<Unit> observer) {
        return Scheduler().ScheduleFrames(1, 0, [observer] {
            observer->OnNext(Unit{});
            observer->OnCompleted();
        });
    });
}

Observable<std::int64_t> EveryUpdate() {
    return Observable<std::int64_t>::Create([](ObserverPtr<std::int64_t> observer) {
        return Scheduler().SubscribeUpdate(std::move(observer));
    });
}

Observable<std::int64_t> EveryLateUpdate() {
    return Observable<std::int64_t>::Create([](ObserverPtr<std::int64_t> observer) {
        return Scheduler().SubscribeLateUpdate(std::move(observer));
    });
}

}  // namespace rx
