#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "rx/disposable.h"

namespace rx {

// Receives a stream's values and its end. There is no error channel: an exception thrown by an
// observer propagates to whoever emitted the value.
template <class T>
class IObserver {
  public:
    virtual ~IObserver() = default;
    virtual void OnNext(const T& value) = 0;
    virtual void OnCompleted() = 0;
};

template <class T>
using ObserverPtr = std::shared_ptr<IObserver<T>>;

// What an Observable subscribes to. A source must keep the observer alive while it calls it,
// and must not call it after the returned handle has been disposed.
template <class T>
class IObservableSource {
  public:
    virtual ~IObservableSource() = default;
    virtual Disposable Subscribe(ObserverPtr<T> observer) = 0;
};

namespace detail {

// Handlers may take the value or nothing at all (handy for Unit streams and "something
// changed" reactions).
template <class F, class T>
concept NextHandler = std::is_invocable_v<F&, const T&> || std::is_invocable_v<F&>;

template <class F, class T>
decltype(auto) InvokeNext(F& f, const T& value) {
    if constexpr (std::is_invocable_v<F&, const T&>) {
        return f(value);
    } else {
        return f();
    }
}

template <class F, class T>
using NextResult = std::decay_t<decltype(InvokeNext(std::declval<F&>(), std::declval<const T&>()))>;

struct NoAction {
    void operator()() const {}
};

template <class T, class NextFn, class CompletedFn>
class LambdaObserver final : public IObserver<T> {
  public:
    LambdaObserver(NextFn onNext, CompletedFn onCompleted)
        : onNext_(std::move(onNext)), onCompleted_(std::move(onCompleted)) {}
    void OnNext(const T& value) override { InvokeNext(onNext_, value); }
    void OnCompleted() override { onCompleted_(); }

  private:
    NextFn onNext_;
    CompletedFn onCompleted_;
};

}  // namespace detail

template <class T, class NextFn, class CompletedFn = detail::NoAction>
ObserverPtr<T> MakeObserver(NextFn onNext, CompletedFn onCompleted = {}) {
    return std::make_shared<
        detail::LambdaObserver<T, std::decay_t<NextFn>, std::decay_t<CompletedFn>>>(
        std::move(onNext), std::move(onCompleted));
}

}  // namespace rx
