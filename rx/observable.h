#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "rx/disposable.h"
#include "rx/main_thread_scheduler.h"
#include "rx/observer.h"
#include "rx/observer_list.h"
#include "rx/unit.h"

namespace rx {

template <class T>
class Observable;

// The value of Pairwise: the previous and the current value of a stream.
template <class T>
struct Pair {
    T previous;
    T current;
    bool operator==(const Pair&) const = default;
};

namespace detail {

template <class T, class F>
class FunctionSource final : public IObservableSource<T> {
  public:
    explicit FunctionSource(F subscribe) : subscribe_(std::move(subscribe)) {}
    Disposable Subscribe(ObserverPtr<T> observer) override {
        return subscribe_(std::move(observer));
    }

  private:
    F subscribe_;
};

// The subscriptions of one multi-source operator. Unlike CompositeDisposable it does nothing
// when destroyed, so a dropped handle leaves the subscription running.
class DisposableGroup final : public IDisposable {
  public:
    void Add(Disposable item) {
        if (disposed_) {
            item.Dispose();
        } else {
            items_.push_back(std::move(item));
        }
    }
    void Dispose() override {
        if (disposed_) return;
        disposed_ = true;
        std::vector<Disposable> items;
        items.swap(items_);
        for (const Disposable& item : items) item.Dispose();
    }

  private:
    std::vector<Disposable> items_;
    bool disposed_ = false;
};

// The upstream subscription of an operator that may end it from inside a notification, possibly
// before Subscribe has even returned the handle.
class UpstreamSlot {
  public:
    void Set(Disposable upstream) {
        if (closed_) {
            upstream.Dispose();
        } else {
            upstream_ = std::move(upstream);
        }
    }
    void Close() {
        if (closed_) return;
        closed_ = true;
        Disposable upstream = std::move(upstream_);
        upstream.Dispose();
    }

  private:
    Disposable upstream_;
    bool closed_ = false;
};

// One observer per subscription of a simple operator: `step(down, value)` for each value and
// `done(down)` at the end. Both are copied per subscription, so they may keep mutable state.
template <class T, class U, class Step, class Done>
class StepObserver final : public IObserver<T> {
  public:
    StepObserver(ObserverPtr<U> down, Step step, Done done)
        : down_(std::move(down)), step_(std::move(step)), done_(std::move(done)) {}
    void OnNext(const T& value) override { step_(*down_, value); }
    void OnCompleted() override { done_(*down_); }

  private:
    ObserverPtr<U> down_;
    Step step_;
    Done done_;
};

struct ForwardCompleted {
    template <class U>
    void operator()(IObserver<U>& down) const {
        down.OnCompleted();
    }
};

template <class U, class T, class Step, class Done = ForwardCompleted>
Observable<U> Lift(const Observable<T>& source, Step step, Done done = {});

template <class T>
class TakeObserver final : public IObserver<T> {
  public:
    TakeObserver(ObserverPtr<T> down, std::int64_t count) : down_(std::move(down)), left_(count) {}
    void OnNext(const T& value) override {
        if (done_) return;
        if (--left_ > 0) {
            down_->OnNext(value);
            return;
        }
        done_ = true;
        upstream.Close();
        down_->OnNext(value);
        down_->OnCompleted();
    }
    void OnCompleted() override {
        if (done_) return;
        done_ = true;
        upstream.Close();
        down_->OnCompleted();
    }

    UpstreamSlot upstream;

  private:
    ObserverPtr<T> down_;
    std::int64_t left_;
    bool done_ = false;
};

template <class T>
struct ShareState {
    explicit ShareState(Observable<T> s) : source(std::move(s)) {}
    Observable<T> source;
    std::shared_ptr<ObserverList<T>> observers;  // of the live connection; null when none
    Disposable connection;
};

template <class T>
class ShareForwarder final : public IObserver<T> {
  public:
    ShareForwarder(std::shared_ptr<ObserverList<T>> observers, std::weak_ptr<ShareState<T>> state)
        : observers_(std::move(observers)), state_(std::move(state)) {}
    void OnNext(const T& value) override { observers_->OnNext(value); }
    void OnCompleted() override {
        // The next subscriber starts a new connection.
        if (auto state = state_.lock(); state && state->observers == observers_) {
            state->observers = nullptr;
            state->connection = {};
        }
        observers_->OnCompleted();
    }

  private:
    std::shared_ptr<ObserverList<T>> observers_;
    std::weak_ptr<ShareState<T>> state_;
};

template <class T>
struct DelayState {
    ObserverPtr<T> down;
    std::function<Disposable(std::function<void()>)> schedule;
    Disposable upstream;
    std::vector<std::pair<std::uint64_t, Disposable>> pending;
    std::uint64_t lastId = 0;
    bool disposed = false;

    void Dispose() {
        if (disposed) return;
        disposed = true;
        upstream.Dispose();
        auto timers = std::move(pending);
        pending.clear();
        for (auto& timer : timers) timer.second.Dispose();
    }
};

template <class T>
void DelayEnqueue(const std::shared_ptr<DelayState<T>>& state,
                  std::function<void(IObserver<T>&)> emit) {
    if (state->disposed) return;
    const std::uint64_t id = ++state->lastId;
    Disposable timer = state->schedule([state, id, emit = std::move(emit)] {
        auto& pending = state->pending;
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            if (it->first == id) {
                pending.erase(it);
                break;
            }
        }
        auto down = state->down;
        emit(*down);
    });
    state->pending.emplace_back(id, std::move(timer));
}

template <class T>
Observable<T> DelayWith(const Observable<T>& source,
                        std::function<Disposable(std::function<void()>)> schedule);

}  // namespace detail

// A cold or hot stream of values of type T that may complete.
//
// An Observable is a cheap, copyable handle; subscribing calls the observer synchronously from
// whoever emits (a subject, a property, the main-thread scheduler). A default-constructed
// Observable never emits.
//
// Operators return new observables and leave this one unchanged. Handlers passed to Subscribe,
// Do, Select and Where may take the value (`const T&`) or nothing.
template <class T>
class Observable {
  public:
    using ValueType = T;

    Observable() = default;
    explicit Observable(std::shared_ptr<IObservableSource<T>> source)
        : source_(std::move(source)) {}

    // `subscribe(ObserverPtr<T>) -> Disposable` runs for every subscription.
    template <class F>
    static Observable Create(F subscribe) {
        return Observable(
            std::make_shared<detail::FunctionSource<T, std::decay_t<F>>>(std::move(subscribe)));
    }

    Disposable Subscribe(ObserverPtr<T> observer) const {
        if (!source_) return {};
        return source_->Subscribe(std::move(observer));
    }
    template <detail::NextHandler<T> NextFn>
    Disposable Subscribe(NextFn onNext) const {
        return Subscribe(MakeObserver<T>(std::move(onNext)));
    }
    template <detail::NextHandler<T> NextFn, std::invocable CompletedFn>
    Disposable Subscribe(NextFn onNext, CompletedFn onCompleted) const {
        return Subscribe(MakeObserver<T>(std::move(onNext), std::move(onCompleted)));
    }

    // Maps each value.
    template <detail::NextHandler<T> F>
    Observable<detail::NextResult<F, T>> Select(F selector) const {
        using U = detail::NextResult<F, T>;
        return detail::Lift<U>(*this,
                               [f = std::move(selector)](IObserver<U>& down, const T& v) mutable {
                                   down.OnNext(detail::InvokeNext(f, v));
                               });
    }
    // Keeps the values for which the predicate holds.
    template <detail::NextHandler<T> P>
    Observable Where(P predicate) const {
        return detail::Lift<T>(*this,
                               [p = std::move(predicate)](IObserver<T>& down, const T& v) mutable {
                                   if (detail::InvokeNext(p, v)) down.OnNext(v);
                               });
    }
    Observable<Unit> AsUnit() const {
        return detail::Lift<Unit>(*this,
                                  [](IObserver<Unit>& down, const T&) { down.OnNext(Unit{}); });
    }
    // Drops the first `count` values.
    Observable Skip(std::int64_t count) const {
        return detail::Lift<T>(*this, [left = count](IObserver<T>& down, const T& v) mutable {
            if (left > 0) {
                --left;
            } else {
                down.OnNext(v);
            }
        });
    }
    // Passes the first `count` values, then completes and unsubscribes.
    Observable Take(std::int64_t count) const;
    Observable First() const { return Take(1); }
    template <detail::NextHandler<T> P>
    Observable First(P predicate) const {
        return Where(std::move(predicate)).Take(1);
    }
    // Drops values equal (==) to the one passed just before.
    Observable DistinctUntilChanged() const {
        return detail::Lift<T>(*this,
                               [last = std::optional<T>()](IObserver<T>& down, const T& v) mutable {
                                   if (last && *last == v) return;
                                   last = v;
                                   down.OnNext(v);
                               });
    }
    // From the second value on, emits {previous, current}.
    Observable<Pair<T>> Pairwise() const {
        return detail::Lift<Pair<T>>(
            *this, [last = std::optional<T>()](IObserver<Pair<T>>& down, const T& v) mutable {
                if (!last) {
                    last = v;
                    return;
                }
                Pair<T> pair{std::move(*last), v};
                last = v;  // before emitting: the handler may feed this stream again
                down.OnNext(pair);
            });
    }
    // Emits `value` at subscription, then the values of this stream.
    Observable StartWith(T value) const {
        return Create([source = *this, value = std::move(value)](ObserverPtr<T> down) {
            down->OnNext(value);
            return source.Subscribe(std::move(down));
        });
    }
    // Runs a side effect for each value (and at the end), then passes it on.
    template <detail::NextHandler<T> F>
    Observable Do(F onNext) const {
        return detail::Lift<T>(*this,
                               [f = std::move(onNext)](IObserver<T>& down, const T& v) mutable {
                                   detail::InvokeNext(f, v);
                                   down.OnNext(v);
                               });
    }
    template <detail::NextHandler<T> F, std::invocable G>
    Observable Do(F onNext, G onCompleted) const {
        return detail::Lift<T>(
            *this,
            [f = std::move(onNext)](IObserver<T>& down, const T& v) mutable {
                detail::InvokeNext(f, v);
                down.OnNext(v);
            },
            [g = std::move(onCompleted)](IObserver<T>& down) mutable {
                g();
                down.OnCompleted();
            });
    }
    // The values of this stream and of the others, as they come; completes when all have.
    template <class... Others>
    Observable Merge(const Others&... others) const;
    // Once both have a value, emits selector(latest of this, latest of other) on every value.
    template <class U, class F>
    auto CombineLatest(const Observable<U>& other, F selector) const
        -> Observable<std::decay_t<std::invoke_result_t<F&, const T&, const U&>>>;
    // Passes values until `other` emits its first value, then completes.
    template <class U>
    Observable TakeUntil(const Observable<U>& other) const;
    // One upstream subscription for all subscribers while any is subscribed; it is released
    // when the last one leaves (or the upstream completes) and made again by the next.
    // Subscribers joining a live connection receive only later values.
    Observable Share() const;
    // Re-emits each value (and the completion) `seconds` later on the main thread. 0 or less
    // passes values through at once.
    Observable Delay(double seconds, Clock clock = Clock::Scaled) const {
        if (seconds <= 0) return *this;
        return detail::DelayWith<T>(*this, [seconds, clock](std::function<void()> fire) {
            return MainThreadScheduler::Instance().ScheduleTimer(seconds, clock, std::move(fire));
        });
    }
    // Re-emits each value (and the completion) `frames` frames later, in RunUpdate.
    Observable DelayFrame(std::int64_t frames) const {
        if (frames <= 0) return *this;
        return detail::DelayWith<T>(*this, [frames](std::function<void()> fire) {
            return MainThreadScheduler::Instance().ScheduleFrames(frames, 0, std::move(fire));
        });
    }

  private:
    std::shared_ptr<IObservableSource<T>> source_;
};

// Emits `value` at subscription and completes.
template <class T>
Observable<std::decay_t<T>> Return(T&& value) {
    using V = std::decay_t<T>;
    return Observable<V>::Create([value = V(std::forward<T>(value))](ObserverPtr<V> down) {
        down->OnNext(value);
        down->OnCompleted();
        return Disposable{};
    });
}

// Completes at subscription.
template <class T>
Observable<T> Empty() {
    return Observable<T>::Create([](ObserverPtr<T> down) {
        down->OnCompleted();
        return Disposable{};
    });
}

// Never emits, never completes.
template <class T>
Observable<T> Never() {
    return Observable<T>();
}

template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
    return Observable<T>::Create([sources = std::move(sources)](ObserverPtr<T> down) -> Disposable {
        if (sources.empty()) {
            down->OnCompleted();
            return {};
        }
        auto left = std::make_shared<std::size_t>(sources.size());
        auto observer = MakeObserver<T>([down](const T& v) { down->OnNext(v); },
                                        [down, left] {
                                            if (--*left == 0) down->OnCompleted();
                                        });
        auto group = std::make_shared<detail::DisposableGroup>();
        for (const auto& source : sources) group->Add(source.Subscribe(observer));
        return Disposable(std::move(group));
    });
}

template <class T, class... Rest>
Observable<T> Merge(const Observable<T>& first, const Rest&... rest) {
    return Merge(std::vector<Observable<T>>{first, Observable<T>(rest)...});
}

namespace detail {

template <class... Ts>
struct CombineLatestState {
    using Tuple = std::tuple<Ts...>;
    static constexpr std::size_t N = sizeof...(Ts);

    explicit CombineLatestState(ObserverPtr<Tuple> d) : down(std::move(d)) {}

    template <std::size_t I>
    void Next(const std::tuple_element_t<I, Tuple>& value) {
        if (done) return;
        auto& slot = std::get<I>(latest);
        if (!slot) ++filled;
        slot = value;
        if (filled == N) Emit(std::index_sequence_for<Ts...>{});
    }
    template <std::size_t... I>
    void Emit(std::index_sequence<I...>) {
        Tuple values(*std::get<I>(latest)...);
        auto keep = down;
        keep->OnNext(values);
    }
    template <std::size_t I>
    void Completed() {
        if (done) return;
        ++completed;
        // A source that ended without a value means no combination can ever come.
        if (completed == N || !std::get<I>(latest)) Finish();
    }
    void Finish() {
        done = true;
        auto keep = down;
        group->Dispose();
        keep->OnCompleted();
    }

    ObserverPtr<Tuple> down;
    std::tuple<std::optional<Ts>...> latest;
    std::size_t filled = 0;
    std::size_t completed = 0;
    bool done = false;
    std::shared_ptr<DisposableGroup> group = std::make_shared<DisposableGroup>();
};

}  // namespace detail

// Once every source has a value, emits the tuple of their latest values on each new value.
// Completes when all sources have completed, or when one completes without any value.
template <class... Ts>
requires(sizeof...(Ts) >=
         2) Observable<std::tuple<Ts...>> CombineLatest(const Observable<Ts>&... sources) {
    using Tuple = std::tuple<Ts...>;
    return Observable<Tuple>::Create(
        [sources = std::make_tuple(sources...)](ObserverPtr<Tuple> down) {
            auto state = std::make_shared<detail::CombineLatestState<Ts...>>(std::move(down));
            auto group = state->group;
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                (group->Add(std::get<I>(sources).Subscribe(
                     MakeObserver<Ts>([state](const Ts& v) { state->template Next<I>(v); },
                                      [state] { state->template Completed<I>(); }))),
                 ...);
            }
            (std::index_sequence_for<Ts...>{});
            return Disposable(std::move(group));
        });
}

// The same over a list of sources of one type; an empty list completes at once.
template <class T>
Observable<std::vector<T>> CombineLatest(std::vector<Observable<T>> sources) {
    return Observable<std::vector<T>>::Create(
        [sources = std::move(sources)](ObserverPtr<std::vector<T>> down) -> Disposable {
            if (sources.empty()) {
                down->OnCompleted();
                return {};
            }
            struct State {
                ObserverPtr<std::vector<T>> down;
                std::vector<std::optional<T>> latest;
                std::size_t filled = 0;
                std::size_t completed = 0;
                bool done = false;
                std::shared_ptr<detail::DisposableGroup> group =
                    std::make_shared<detail::DisposableGroup>();
                void Finish() {
                    done = true;
                    auto keep = down;
                    group->Dispose();
                    keep->OnCompleted();
                }
            };
            auto state = std::make_shared<State>();
            state->down = std::move(down);
            state->latest.resize(sources.size());
            auto group = state->group;
            for (std::size_t i = 0; i < sources.size(); ++i) {
                group->Add(sources[i].Subscribe(MakeObserver<T>(
                    [state, i](const T& v) {
                        if (state->done) return;
                        if (!state->latest[i]) ++state->filled;
                        state->latest[i] = v;
                        if (state->filled < state->latest.size()) return;
                        std::vector<T> values;
                        values.reserve(state->latest.size());
                        for (const auto& slot : state->latest) values.push_back(*slot);
                        auto keep = state->down;
                        keep->OnNext(values);
                    },
                    [state, i] {
                        if (state->done) return;
                        ++state->completed;
                        if (state->completed == state->latest.size() || !state->latest[i]) {
                            state->Finish();
                        }
                    })));
            }
            return Disposable(std::move(group));
        });
}

// ---- definitions that need the class complete ----

namespace detail {

template <class U, class T, class Step, class Done>
Observable<U> Lift(const Observable<T>& source, Step step, Done done) {
    return Observable<U>::Create(
        [source, step = std::move(step), done = std::move(done)](ObserverPtr<U> down) {
            return source.Subscribe(
                std::make_shared<StepObserver<T, U, Step, Done>>(std::move(down), step, done));
        });
}

template <class T>
Observable<T> DelayWith(const Observable<T>& source,
                        std::function<Disposable(std::function<void()>)> schedule) {
    return Observable<T>::Create([source, schedule = std::move(schedule)](ObserverPtr<T> down) {
        auto state = std::make_shared<DelayState<T>>();
        state->down = std::move(down);
        state->schedule = schedule;
        state->upstream = source.Subscribe(MakeObserver<T>(
            [state](const T& v) { DelayEnqueue<T>(state, [v](IObserver<T>& d) { d.OnNext(v); }); },
            [state] { DelayEnqueue<T>(state, [](IObserver<T>& d) { d.OnCompleted(); }); }));
        return Disposable::Create([state] { state->Dispose(); });
    });
}

}  // namespace detail

template <class T>
Observable<T> Observable<T>::Take(std::int64_t count) const {
    return Create([source = *this, count](ObserverPtr<T> down) -> Disposable {
        if (count <= 0) {
            down->OnCompleted();
            return {};
        }
        auto observer = std::make_shared<detail::TakeObserver<T>>(std::move(down), count);
        Disposable upstream = source.Subscribe(observer);
        observer->upstream.Set(upstream);
        return upstream;
    });
}

template <class T>
template <class... Others>
Observable<T> Observable<T>::Merge(const Others&... others) const {
    return rx::Merge(std::vector<Observable<T>>{*this, Observable<T>(others)...});
}

template <class T>
template <class U, class F>
auto Observable<T>::CombineLatest(const Observable<U>& other, F selector) const
    -> Observable<std::decay_t<std::invoke_result_t<F&, const T&, const U&>>> {
    return rx::CombineLatest(*this, other)
        .Select([f = std::move(selector)](const std::tuple<T, U>& values) mutable {
            return f(std::get<0>(values), std::get<1>(values));
        });
}

template <class T>
template <class U>
Observable<T> Observable<T>::TakeUntil(const Observable<U>& other) const {
    return Create([source = *this, other](ObserverPtr<T> down) {
        struct State {
            ObserverPtr<T> down;
            bool done = false;
            std::shared_ptr<detail::DisposableGroup> group =
                std::make_shared<detail::DisposableGroup>();
            void Finish() {
                if (done) return;
                done = true;
                auto keep = down;
                group->Dispose();
                keep->OnCompleted();
            }
        };
        auto state = std::make_shared<State>();
        state->down = std::move(down);
        auto group = state->group;
        group->Add(other.Subscribe(MakeObserver<U>([state] { state->Finish(); })));
        if (!state->done) {
            group->Add(source.Subscribe(MakeObserver<T>(
                [state](const T& v) {
                    if (state->done) return;
                    auto keep = state->down;
                    keep->OnNext(v);
                },
                [state] { state->Finish(); })));
        }
        return Disposable(std::move(group));
    });
}

template <class T>
Observable<T> Observable<T>::Share() const {
    auto state = std::make_shared<detail::ShareState<T>>(*this);
    return Create([state](ObserverPtr<T> observer) {
        const bool connect = !state->observers;
        if (connect) state->observers = std::make_shared<detail::ObserverList<T>>();
        auto observers = state->observers;
        Disposable entry = observers->Subscribe(std::move(observer));
        if (connect) {
            Disposable connection = state->source.Subscribe(
                std::make_shared<detail::ShareForwarder<T>>(observers, state));
            if (state->observers == observers) {
                state->connection = std::move(connection);
            } else {
                connection.Dispose();  // completed (or left) while connecting
            }
        }
        return Disposable::Create([state, observers, entry] {
            entry.Dispose();
            if (state->observers == observers && !observers->HasObservers()) {
                state->observers = nullptr;
                Disposable connection = std::move(state->connection);
                connection.Dispose();
            }
        });
    });
}

}  // namespace rx
