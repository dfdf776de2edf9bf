#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "rx/main_thread_scheduler.h"
#include "rx/observable.h"
#include "rx/unit.h"

// Streams driven by the main-thread scheduler's clock and frames. A wait of zero (or less)
// does not wait: the first value comes during the subscription call.
namespace rx {

// Emits 0 once, `dueSeconds` after subscription, then completes.
Observable<std::int64_t> Timer(double dueSeconds, Clock clock = Clock::Scaled);
// Emits 0, 1, 2, ...: the first `dueSeconds` after subscription (at once when 0), then every
// `periodSeconds`. Never completes.
Observable<std::int64_t> Timer(double dueSeconds, double periodSeconds,
                               Clock clock = Clock::Scaled);
// Timer(period, period).
Observable<std::int64_t> Interval(double periodSeconds, Clock clock = Clock::Scaled);

// Emits 0 in the RunUpdate `dueFrames` frames after the current one, then completes.
Observable<std::int64_t> TimerFrame(std::int64_t dueFrames);
// Emits 0, 1, 2, ...: first after `dueFrames` frames, then every `periodFrames` frames.
Observable<std::int64_t> TimerFrame(std::int64_t dueFrames, std::int64_t periodFrames);
// Emits once in the next frame's RunUpdate, then completes.
Observable<Unit> NextFrame();

// Emit the frame count in every RunUpdate / RunLateUpdate. Never complete.
Observable<std::int64_t> EveryUpdate();
Observable<std::int64_t> EveryLateUpdate();

namespace detail {

template <class T, class F>
class ValuePoll final : public IObserver<std::int64_t> {
  public:
    ValuePoll(F getter, ObserverPtr<T> down, T first)
        : getter_(std::move(getter)), down_(std::move(down)), last_(std::move(first)) {}
    void OnNext(const std::int64_t&) override {
        T value = getter_();
        if (value == last_) return;
        last_ = value;
        down_->OnNext(value);
    }
    void OnCompleted() override { down_->OnCompleted(); }

  private:
    F getter_;
    ObserverPtr<T> down_;
    T last_;
};

}  // namespace detail

// Polls getter() once per frame (in RunUpdate's per-frame step) and emits its value at
// subscription and then whenever it is not equal (==) to the previous poll.
template <class F>
auto EveryValueChanged(F getter) -> Observable<std::decay_t<std::invoke_result_t<F&>>> {
    using T = std::decay_t<std::invoke_result_t<F&>>;
    return Observable<T>::Create([getter = std::move(getter)](ObserverPtr<T> down) mutable {
        T first = getter();
        auto poll = std::make_shared<detail::ValuePoll<T, F>>(getter, down, first);
        down->OnNext(first);
        return MainThreadScheduler::Instance().SubscribeUpdate(std::move(poll));
    });
}

}  // namespace rx
