#pragma once
// What consumers of bindable values depend on, so that a stored value and a computed one are
// interchangeable.

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/culture.h"
#include "rx/observable.h"

namespace game {

// One value and its change stream. Setting a value equal to the current one publishes
// nothing; a new subscriber receives the current value at once, then every change.
template <class T>
class IBindingValue {
  public:
    virtual ~IBindingValue() = default;
    virtual T Value() const = 0;
    virtual void SetValue(T value) = 0;
    virtual rx::Observable<T> AsObservable() const = 0;
};

// An int read and written as a boolean (non-zero is true).
class IBindingBool {
  public:
    virtual ~IBindingBool() = default;
    virtual void SetBool(bool value, bool invert = false) = 0;
    virtual bool GetBool(bool invert = false) const = 0;
    virtual rx::Observable<bool> AsObservableBool(bool invert = false) const = 0;
};

// The value as text. Absent only for an absent text value.
class IBindingToString {
  public:
    virtual ~IBindingToString() = default;
    virtual std::optional<std::string> ToString(std::string_view format,
                                                const engine::Culture& formatProvider) const = 0;
    virtual rx::Observable<std::optional<std::string>> AsObservableString(
        std::string_view format, const engine::Culture& formatProvider) const = 0;
};

// Bounds applied when the value is set. Changing a bound neither re-clamps nor publishes.
template <class T>
class IBindingRange {
  public:
    virtual ~IBindingRange() = default;
    virtual T Min() const = 0;
    virtual void SetMin(T value) = 0;
    virtual T Max() const = 0;
    virtual void SetMax(T value) = 0;
};

}  // namespace game
