#pragma once
// The tween setters: index N starts the tween described by setting N on one property of a
// component of the setter's own node (its rectangle, transform, canvas group or graphic).
//
// The component is found on first use and kept; its property value then is remembered as
// Default, the value a setting may end at instead of its own End. Each Set first completes any
// tween still running on that component (its end state applied, its completion actions run),
// then tweens from the setting's Start (or the current value) to its End (or Default) after
// its Delay, with its ease; the start value is written at once. With `immediate` the new tween
// is completed in the same call. Tweens are targeted at the component's instance id, so other
// code can find, complete or kill them, and they die with the component.

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"
#include "game/util/tween_names.h"
#include "tween/ease.h"
#include "tween/library.h"
#include "tween/tweener.h"

namespace game {

// Where the Start and End of a new setting begin.
struct TweenInitialZero {
    template <class T>
    static T Value() {
        return T{};
    }
};
struct TweenInitialOne {
    template <class T>
    static T Value() {
        return T(1);
    }
};
struct TweenInitialWhite {
    template <class T>
    static T Value() {
        return engine::Color::White();
    }
};

template <class T, class Initial = TweenInitialZero>
struct SetterTweenSetting {
    bool Enable = true;
    bool StartCurrent = false;  // start from the current value instead of Start
    T Start = Initial::template Value<T>();
    bool EndDefault = false;  // end at the remembered Default instead of End
    T End = Initial::template Value<T>();
    tween::Ease EaseType = tween::Ease::Unset;
    float Duration = 0;  // seconds
    float Delay = 0;     // seconds

    void Reflect(engine::Reflector& r) {
        r.Field("Enable", Enable);
        r.Field("StartCurrent", StartCurrent);
        r.Field("Start", Start);
        r.Field("EndDefault", EndDefault);
        r.Field("End", End);
        r.Field("EaseType", EaseType);
        r.Field("Duration", Duration);
        r.Field("Delay", Delay);
    }
};

// Derived provides `static T Read(const Target&)` and `static void Write(Target&, const T&)`;
// they must not touch the setter, which may be gone while its tween runs.
template <class Derived, class Target, class T, class Initial = TweenInitialZero>
class SetterTweenBase : public SetterBase {
  public:
    using Setting = SetterTweenSetting<T, Initial>;

    void Reflect(engine::Reflector& r) override {
        SetterBase::Reflect(r);
        r.Field("Settings", Settings_);
    }

    const std::vector<Setting>& Settings() const { return Settings_; }
    void SetSettings(std::vector<Setting> value) { Settings_ = std::move(value); }
    // The property's value when the target was found (T{} before).
    const T& Default() const { return Default_; }
    // The target, found on first use; null when the node has none.
    Target* GetTarget() {
        if (!resolved_) {
            if (Target* found = Derived::Find(*this)) {
                target_ = found;
                Default_ = Derived::Read(*found);
                resolved_ = true;
            }
        }
        return target_.Get();
    }

  protected:
    void Set_(int index, int, bool immediate) override {
        Target* target = GetTarget();
        if (!target || index < 0 || static_cast<std::size_t>(index) >= Settings_.size()) return;
        const Setting& s = Settings_[static_cast<std::size_t>(index)];
        if (!s.Enable) return;
        const tween::TargetId id = target->InstanceId();
        tween::Complete(id);
        const T start = s.StartCurrent ? Derived::Read(*target) : s.Start;
        const T end = s.EndDefault ? Default_ : s.End;
        engine::Ref<Target> ref(target);
        tween::To<T>([ref] { return ref ? Derived::Read(*ref) : T{}; },
                     [ref](const T& v) {
                         if (ref) Derived::Write(*ref, v);
                     },
                     end, s.Duration)
            .From(start)
            .SetDelay(s.Delay)
            .SetEase(s.EaseType)
            .SetTarget(id);
        if (immediate) tween::Complete(id);
    }

  private:
    std::vector<Setting> Settings_;
    engine::Ref<Target> target_;
    T Default_{};
    bool resolved_ = false;
};

}  // namespace game
