#pragma once

#include <concepts>
#include <memory>

#include "rx/observable.h"
#include "rx/observer_list.h"

namespace rx {

// A hot stream that its owner feeds by hand.
//
// OnNext calls every observer synchronously, in subscription order, before it returns. While it
// runs, unsubscribing is safe (an observer removed before its turn is not called) and so is
// subscribing (the newcomer starts with the next value). A value emitted from inside a handler
// is delivered at once, to every observer, before the outer delivery goes on (depth first).
// After OnCompleted, values are ignored and new subscribers are completed at once.
//
// Destroying the subject releases its observers without completing them; from inside its own
// notification too (a handler that destroys the subject's owner), in which case the observers
// not yet called are skipped. Main thread only.
template <class T>
class Subject : public Observable<T> {
  public:
    Subject() : Subject(std::make_shared<detail::ObserverList<T>>()) {}
    ~Subject() { list_->Retire(); }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) { list_->OnNext(value); }
    void OnNext() requires std::same_as<T, Unit> { list_->OnNext(Unit{}); }
    void OnCompleted() { list_->OnCompleted(); }

    bool HasObservers() const { return list_->HasObservers(); }
    bool IsCompleted() const { return list_->IsCompleted(); }

    // A read-only view sharing this subject's observers.
    Observable<T> AsObservable() const { return *this; }

  private:
    explicit Subject(const std::shared_ptr<detail::ObserverList<T>>& list)
        : Observable<T>(list), list_(list.get()) {}

    detail::ObserverList<T>* list_;  // owned through the base
};

}  // namespace rx
