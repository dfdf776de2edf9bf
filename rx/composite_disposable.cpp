#include "rx/composite_disposable.h"

#include <utility>

namespace rx {

void CompositeDisposable::Add(Disposable item) {
    if (item.IsEmpty()) return;
    if (disposed_) {
        item.Dispose();
        return;
    }
    items_.push_back(std::move(item));
}

void CompositeDisposable::Clear() {
    DisposeItems();
}

void CompositeDisposable::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    DisposeItems();
}

void CompositeDisposable::DisposeItems() {
    // Detach the list first: releasing an item may add to (or clear) this container again.
    std::vector<Disposable> items;
    items.swap(items_);
    for (const Disposable& item : items) item.Dispose();
    if (items_.empty()) {
        // Keep the capacity for the next visit of the owning screen.
        items.clear();
        items_.swap(items);
    }
}

}  // namespace rx
