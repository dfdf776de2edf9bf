#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "rx/observable.h"
#include "rx/observer_list.h"

namespace rx {

namespace detail {

template <class T>
class PropertyCore final : public IObservableSource<T> {
  public:
    explicit PropertyCore(T initial)
        : value_(std::move(initial)), observers_(std::make_shared<ObserverList<T>>()) {}

    // Replays the current value to the newcomer, after joining the list so that a value set
    // from inside that call reaches it too.
    Disposable Subscribe(ObserverPtr<T> observer) override {
        IObserver<T>& target = *observer;
        auto keep = observer;
        Disposable entry = observers_->Subscribe(std::move(observer));
        const T current = value_;
        target.OnNext(current);
        return entry;
    }

    const T& Value() const { return value_; }

    void Set(T value, bool force) {
        if constexpr (std::equality_comparable<T>) {
            if (!force && value_ == value) return;
        }
        value_ = value;
        Publish(value);
    }

    const std::shared_ptr<ObserverList<T>>& Observers() const { return observers_; }

  private:
    struct Queued {
        T value;
        std::size_t count;  // observers present when it was set; later ones got it by replay
    };

    void Publish(const T& value) {
        if (publishing_) {
            queue_.push_back(Queued{value, observers_->Size()});
            return;
        }
        typename ObserverList<T>::Scope scope(*observers_);
        struct Guard {
            PropertyCore& core;
            ~Guard() {
                core.publishing_ = false;
                core.queue_.clear();
                core.queueHead_ = 0;
            }
        } guard{*this};
        publishing_ = true;
        observers_->NotifyFirst(value, observers_->Size());
        while (queueHead_ < queue_.size()) {
            Queued next = std::move(queue_[queueHead_++]);
            observers_->NotifyFirst(next.value, next.count);
        }
    }

    T value_;
    std::shared_ptr<ObserverList<T>> observers_;
    std::vector<Queued> queue_;
    std::size_t queueHead_ = 0;
    bool publishing_ = false;
};

}  // namespace detail

// A read-only view of a ReactiveProperty: its value and its stream. Copies share the property.
//
// Subscribing delivers the current value at once, during the call, then every change.
template <class T>
class ReadOnlyReactiveProperty : public Observable<T> {
  public:
    const T& Value() const { return core_->Value(); }

    // Later changes only: no value at subscription.
    Observable<T> Changes() const { return Observable<T>(core_->Observers()); }

    bool HasObservers() const { return core_->Observers()->HasObservers(); }

  protected:
    explicit ReadOnlyReactiveProperty(const std::shared_ptr<detail::PropertyCore<T>>& core)
        : Observable<T>(core), core_(core.get()) {}

    detail::PropertyCore<T>* core_;  // owned through the base
};

// One value and its change stream.
//
// - SetValue with a value equal (==) to the current one does nothing.
// - A different value is stored, then delivered to every observer in subscription order,
//   synchronously, before SetValue returns.
// - A subscriber receives the current value at once, then every change.
// - A value set on this property from inside one of its own handlers is stored at once (Value()
//   reads it), and delivered to all observers right after the delivery in progress has reached
//   every observer, before the outer SetValue returns. So every observer sees the values in the
//   order they were set, and the last value it receives is the current one. Setting another
//   property from a handler notifies that property's observers at once (depth first).
// - If a handler throws, the value stays stored and the rest of that delivery is skipped; the
//   exception reaches the caller of SetValue.
//
// Destroying the property releases its observers without completing them; views keep reading
// its last value. Main thread only.
template <class T>
class ReactiveProperty : public ReadOnlyReactiveProperty<T> {
  public:
    ReactiveProperty() requires std::default_initializable<T> : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial)
        : ReadOnlyReactiveProperty<T>(
              std::make_shared<detail::PropertyCore<T>>(std::move(initial))) {}
    ~ReactiveProperty() { this->core_->Observers()->DetachAll(); }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    void SetValue(T value) {
        static_assert(std::equality_comparable<T>,
                      "ReactiveProperty needs operator== on its value");
        this->core_->Set(std::move(value), false);
    }
    // Stores and publishes even an equal value.
    void SetValueAndForceNotify(T value) { this->core_->Set(std::move(value), true); }

    ReadOnlyReactiveProperty<T> AsReadOnly() const { return *this; }
};

}  // namespace rx
