#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "tween/manager.h"
#include "tween/tween.h"
#include "tween/value_traits.h"

namespace tween {

namespace detail {

// Start/end values and accessors of every tween of one value type, in stable chunks.
template <class T>
class Pool final : public ValueStore {
  public:
    struct Slot {
        T start{};
        T end{};
        std::function<T()> getter;
        std::function<void(const T&)> setter;
        bool hasStart = false;
        bool relative = false;
        bool captured = false;
    };

    static Pool& Instance() {
        static Pool* pool =
            static_cast<Pool*>(&Manager::Get().AddStore(std::unique_ptr<Pool>(new Pool)));
        return *pool;
    }

    std::uint32_t Add(std::function<T()> getter, std::function<void(const T&)> setter,
                      const T& end) {
        std::uint32_t i;
        if (!free_.empty()) {
            i = free_.back();
            free_.pop_back();
        } else {
            i = slots_.Grow();
        }
        Slot& s = slots_[i];
        s = Slot{};
        s.end = end;
        s.getter = std::move(getter);
        s.setter = std::move(setter);
        return i;
    }

    Slot& At(std::uint32_t i) { return slots_[i]; }

    void Capture(std::uint32_t i) override {
        Slot& s = slots_[i];
        if (s.captured) return;
        s.captured = true;
        if (!s.hasStart && s.getter) s.start = s.getter();
        if (s.relative) s.end = ValueTraits<T>::Add(s.start, s.end);
    }

    void Apply(std::uint32_t i, float eased, int increments) override {
        Slot& s = slots_[i];
        if (!s.setter) return;
        if (increments == 0) {
            s.setter(ValueTraits<T>::Lerp(s.start, s.end, eased));
            return;
        }
        const T step = ValueTraits<T>::Sub(s.end, s.start);
        s.setter(ValueTraits<T>::Add(ValueTraits<T>::Lerp(s.start, s.end, eased),
                                     ValueTraits<T>::Scale(step, static_cast<float>(increments))));
    }

    void Release(std::uint32_t i) override {
        Slot& s = slots_[i];
        s.getter = nullptr;
        s.setter = nullptr;
        free_.push_back(i);
    }

    void Clear() override {
        slots_.Clear();
        free_.clear();
    }

  private:
    Pool() = default;
    StableArray<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace detail

// Handle to a tween of a value of type T.
template <class T>
class Tweener : public TweenApi<Tweener<T>> {
  public:
    Tweener() = default;
    explicit Tweener(detail::Handle h) : TweenApi<Tweener<T>>(h) {}

    // Sets the start value and writes it through the setter at once, so the property holds
    // it during the delay. Without it the start is read through the getter when the tween
    // starts (after its delay).
    Tweener& From(const T& start) {
        detail::Manager::Busy busy;
        detail::Manager& m = detail::Manager::Get();
        detail::Core* c = m.Find(this->handle_);
        if (!c) return *this;
        // Through the tween's own store: the pool it was created in, whichever library
        // instantiated the template.
        auto& slot = static_cast<detail::Pool<T>*>(c->store)->At(c->slot);
        slot.start = start;
        slot.hasStart = true;
        if (m.CheckTargetBeforeWrite(this->handle_.index) && slot.setter) slot.setter(start);
        return *this;
    }

    // The end value is an offset from the start value (resolved when the tween starts).
    Tweener& SetRelative(bool relative = true) {
        if (detail::Core* c = detail::Manager::Get().Find(this->handle_)) {
            auto& slot = static_cast<detail::Pool<T>*>(c->store)->At(c->slot);
            if (!slot.captured) slot.relative = relative;
        }
        return *this;
    }

    // Start and end as used by the tween (the start is known once set or captured).
    T StartValue() const { return Value(true); }
    T EndValue() const { return Value(false); }

  private:
    T Value(bool start) const {
        detail::Core* c = detail::Manager::Get().Find(this->handle_);
        if (!c) return T{};
        auto& slot = static_cast<detail::Pool<T>*>(c->store)->At(c->slot);
        return start ? slot.start : slot.end;
    }
};

// Tweens a value from its current value (read through `getter` when the tween starts) to
// `end` over `duration` seconds, writing it through `setter` every update. T is taken from
// `end`; the value type needs ValueTraits (any type with +, - and * float works).
template <class T>
Tweener<T> To(std::type_identity_t<std::function<T()>> getter,
              std::type_identity_t<std::function<void(const T&)>> setter, const T& end,
              float duration) {
    detail::Manager& m = detail::Manager::Get();
    detail::Pool<T>& pool = detail::Pool<T>::Instance();
    const std::uint32_t slot = pool.Add(std::move(getter), std::move(setter), end);
    const std::uint32_t index = m.Create(detail::Kind::Tweener, &pool, slot, duration);
    return Tweener<T>(m.HandleOf(index));
}

}  // namespace tween
