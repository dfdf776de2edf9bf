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
    ObserverPtr<T> observer;  // main thread only; null once finished or unsubscribed
    Disposable cancel;        // main thread only

    // On the main thread: emits the result (if any) and completes, unless unsubscribed.
    static void Finish(const std::shared_ptr<AsyncState>& state, const T* value) {
        ObserverPtr<T> target = std::move(state->observer);
        state->observer = nullptr;
        state->cancel = {};
        if (!target) return;
        if (value != nullptr) target->OnNext(*value);
        target->OnCompleted();
    }
};

// Shared by all copies of one resolver. When the last copy goes away unresolved, the stream
// completes without a value; either way the observer is only ever touched on the main thread.
template <class T>
struct AsyncToken {
    explicit AsyncToken(std::shared_ptr<AsyncState<T>> s) : state(std::move(s)) {}
    ~AsyncToken() {
        if (state->resolved.exchange(true)) return;
        MainThreadScheduler::Instance().Post(
            [state = std::move(state)] { AsyncState<T>::Finish(state, nullptr); });
    }
    AsyncToken(const AsyncToken&) = delete;
    AsyncToken& operator=(const AsyncToken&) = delete;

    std::shared_ptr<AsyncState<T>> state;
};

}  // namespace detail

// Completes one asynchronous request. May be copied and called from any thread; only the first
// call counts. The result reaches the subscriber in the next RunUpdate on the main thread. If
// every copy is dropped without a call, the stream completes there without a value.
template <class T>
class AsyncResolver {
  public:
    explicit AsyncResolver(std::shared_ptr<detail::AsyncState<T>> state)
        : token_(std::make_shared<detail::AsyncToken<T>>(std::move(state))) {}

    void operator()(T value) const {
        auto& state = token_->state;
        if (state->resolved.exchange(true)) return;
        MainThreadScheduler::Instance().Post(
            [state, value = std::move(value)] { detail::AsyncState<T>::Finish(state, &value); });
    }

  private:
    std::shared_ptr<detail::AsyncToken<T>> token_;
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
        AsyncResolver<T> resolve(state);  // dropped at the end of this call unless kept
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
