#pragma once
// The list operation the rest of the game uses on a widget's setters: apply one index to every
// setter of the list, in order. Absent lists do nothing; missing and destroyed entries are
// skipped silently; each entry's own ForceIndexToZero still applies.

#include <concepts>
#include <span>
#include <vector>

#include "engine/core/object.h"
#include "game/binding/setter_base.h"

namespace game {

class SetterBaseStatic {
  public:
    // An array of setters.
    static void Set(std::span<const engine::Ref<SetterBase>> setters, int index, int option = 0,
                    bool immediate = false);
    // A list of setters.
    static void Set(const std::vector<engine::Ref<SetterBase>>& setters, int index, int option = 0,
                    bool immediate = false) {
        Set(std::span<const engine::Ref<SetterBase>>(setters), index, option, immediate);
    }
    // A list that may be absent (null).
    static void Set(const std::vector<engine::Ref<SetterBase>>* setters, int index, int option = 0,
                    bool immediate = false) {
        if (setters) Set(*setters, index, option, immediate);
    }
    // A list of one concrete kind of setter.
    template <class T>
    requires(std::derived_from<T, SetterBase> && !std::same_as<T, SetterBase>) static void Set(
        const std::vector<engine::Ref<T>>& setters, int index, int option = 0,
        bool immediate = false) {
        for (const auto& entry : setters) Apply(entry.Get(), index, option, immediate);
    }

  private:
    static void Apply(SetterBase* setter, int index, int option, bool immediate) {
        if (setter) setter->Set_(setter->ForceIndexToZero_ ? 0 : index, option, immediate);
    }
};

}  // namespace game
