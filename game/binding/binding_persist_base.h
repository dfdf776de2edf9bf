#pragma once
// A persistent binding keeps the bindable value on its own node across restarts. When created
// (Awake) it loads the encrypted preference entry into the value, then writes every value the
// value publishes back to the entry, starting with the current one, so after creation the
// store holds an entry for the key (an empty text excepted: empty payloads are never stored).
//
// Scene data: "CustomKey" (text). A blank key (absent, empty or white space) means the name of
// the node, looked up on every load and write, so renaming the node changes the entry used.
//
// It never flushes the store: values reach the disk when App flushes on pause, or when the
// game flow and result screen save. The write-back lasts from creation to destruction and
// ignores the enabled flag. Without a bindable value of type T on the node it does nothing.
//
// Execution order PersistentBinding: after the start-up migration has rewritten old entries,
// and before ordinary components read the values in their own Awake.

#include <optional>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/scene/reflect.h"
#include "game/binding/binding_value_base.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/util/csharp_extension.h"
#include "game/util/execution_order.h"
#include "rx/composite_disposable.h"

namespace game {

template <class T>
class BindingPersistBase : public engine::Component {
  public:
    int ExecutionOrder() const override { return game::ExecutionOrder::PersistentBinding; }

    const std::optional<std::string>& CustomKey() const { return customKey_; }
    void SetCustomKey(std::optional<std::string> key) { customKey_ = std::move(key); }

    // The bindable value found when created; null before that, without one, or once it is
    // destroyed.
    BindingValueBase<T>* Binding() const { return binding_.Get(); }

    // CustomKey unless blank, else the node's name.
    std::string GetKey() const {
        if (!CSharpExtension::IsNullOrWhiteSpace(customKey_)) return *customKey_;
        return Name();
    }

    void Reflect(engine::Reflector& r) override {
        engine::Component::Reflect(r);
        r.Field("CustomKey", customKey_);
    }

  protected:
    void Awake() override {
        binding_ = GetComponent<BindingValueBase<T>>();
        BindingValueBase<T>* binding = binding_.Get();
        if (!binding) return;
        // A damaged or too short entry reads as the current value (the cipher logs its
        // failure); the write-back below then replaces it.
        if (EncryptPlayerPrefs::HasKey(GetKey(), true))
            binding->SetValue(EncryptPlayerPrefs::Get<T>(GetKey(), binding->Value(), true));
        disposerNode_.Add(binding->AsObservable().Subscribe(
            [this](const T& value) { EncryptPlayerPrefs::Set<T>(GetKey(), value, true); }));
    }

    void OnDestroy() override { disposerNode_.Dispose(); }

    // Holds the write-back subscription; derived classes may add their own.
    rx::CompositeDisposable& DisposerNode() { return disposerNode_; }

  private:
    std::optional<std::string> customKey_;
    engine::Ref<BindingValueBase<T>> binding_;
    rx::CompositeDisposable disposerNode_;
};

}  // namespace game
