#include "rx/disposable.h"

#include "rx/composite_disposable.h"

namespace rx {

namespace {

class ActionDisposable final : public IDisposable {
  public:
    explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}
    void Dispose() override {
        // Moved out first so a dispose re-entered from the action is a no-op.
        auto action = std::move(action_);
        action_ = nullptr;
        if (action) action();
    }

  private:
    std::function<void()> action_;
};

}  // namespace

Disposable Disposable::Create(std::function<void()> onDispose) {
    if (!onDispose) return {};
    return Disposable(std::make_shared<ActionDisposable>(std::move(onDispose)));
}

Disposable Disposable::AddTo(CompositeDisposable& disposer) const {
    disposer.Add(*this);
    return *this;
}

}  // namespace rx
