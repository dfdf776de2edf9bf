#pragma once

#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>

#include "rx/main_thread_scheduler.h"
#include "rx/observable.h"

namespace rx {

namespace detail {

template <class T>
struct AsyncState {
    std::atomic<bool> resolved{false};
    ObserverPtr<T> observer;  // main thread only; null once delivered or unsubscribed
    Disposable cancel;
};

}  // namespace detail

// Completes one asynchronous request. May be copied and called from any thread; only the first
// call counts. The result reaches the subscriber in the next RunUpdate on the main thread.
template <class T>
class AsyncResolver {
  public:
    explicit AsyncResolver(std::shared_ptr<detail::AsyncState<T>> state)
        : state_(std::move(state)) {}

    void operator()(T value) const {
        if (state_->resolved.exchange(true)) return;
        MainThreadScheduler::Instance().Post([state = state_, value = std::move(value)] {
            ObserverPtr<T> observer = std::move(state->observer);
            state->observer = nullptr;
            state->cancel = {};
            if (!observer) return;
            observer->OnNext(value);
            observer->OnCompleted();
        });
    }

  private:
    std::shared_ptr<detail::AsyncState<T>> state_;
};

// A stream of one asynchronous result: every subscription calls `start(resolve)`, which begins
// the work (on a worker thread or anywhere else) and hands its result to `resolve` when done;
// the stream then emits that result once on the main thread and completes. `start` may return a
// Disposable that cancels the work; unsubscribing calls it, and a result that arrives after
// unsubscribing is dropped.
template <class T, class Start>
Observable<T> FromAsync(Start start) {
    return Observable<T>::Create([start = std::move(start)](ObserverPtr<T> observer) mutable {
        auto state = std::make_shared<detail::AsyncState<T>>();
        state->observer = std::move(observer);
        AsyncResolver<T> resolve(state);
        if constexpr (std::is_convertible_v<std::invoke_result_t<Start&, AsyncResolver<T>>,
                                            Disposable>) {
            state->cancel = start(resolve);
        } else {
            start(resolve);
        }
        return Disposable::Create([state] {
            state->observer = nullptr;
            Disposable cancel = std::move(state->cancel);
            cancel.Dispose();
        });
    });
}

}  // namespace rx
