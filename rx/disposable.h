#pragma once

#include <functional>
#include <memory>

namespace rx {

class CompositeDisposable;

// Something that can be released once; later calls do nothing.
class IDisposable {
  public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// A shared handle to a subscription or any other releasable resource.
//
// Dropping a handle does not release anything: a subscription whose handle is ignored lives
// until its source completes or is destroyed. Keep the handle (usually in a
// CompositeDisposable) to end it earlier. Copies share the same resource.
class Disposable {
  public:
    Disposable() = default;  // the empty handle: Dispose does nothing
    explicit Disposable(std::shared_ptr<IDisposable> impl) : impl_(std::move(impl)) {}

    // Runs onDispose on the first Dispose of any copy.
    static Disposable Create(std::function<void()> onDispose);
    static Disposable Empty() { return {}; }

    void Dispose() const {
        if (impl_) impl_->Dispose();
    }
    bool IsEmpty() const { return !impl_; }

    // Hands the subscription to a disposer; returns the handle for chaining or keeping.
    Disposable AddTo(CompositeDisposable& disposer) const;

  private:
    std::shared_ptr<IDisposable> impl_;
};

}  // namespace rx
