#pragma once

#include <cstddef>
#include <vector>

#include "rx/disposable.h"

namespace rx {

// The disposer of a presenter: collects subscriptions and releases them together.
//
// Clear() releases everything and stays usable (a presenter clears it when disabled and fills
// it again when enabled); Dispose() releases everything for good, after which any added item is
// released at once. Destroying the container disposes it, so subscriptions whose handlers
// capture their owner never outlive it.
class CompositeDisposable final : public IDisposable {
  public:
    CompositeDisposable() = default;
    ~CompositeDisposable() override { Dispose(); }
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    void Add(Disposable item);
    void Clear();
    void Dispose() override;

    // Items held (empty handles are never held). Items that ended by themselves (a completed
    // timer) are still counted until the next Clear.
    std::size_t Count() const { return items_.size(); }
    bool IsDisposed() const { return disposed_; }

  private:
    void DisposeItems();

    std::vector<Disposable> items_;
    bool disposed_ = false;
};

}  // namespace rx
