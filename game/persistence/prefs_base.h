#pragma once
// Typed preference keys: a component that names one entry of the encrypted preferences and
// reads and writes it with a fixed value type, so that scene data refers to a stored value by
// a component rather than by a key spelled out in code.
//
// Scene data: "Key" (text). A blank key (absent, empty or white space) means the name of the
// component's node, looked up on every call so a renamed node changes the entry used.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "game/persistence/bytes.h"

namespace game {

template <class T>
class PrefsBase : public engine::Component {
  public:
    virtual T Get(T defaultValue) = 0;
    virtual void Set(T value) = 0;

    const std::optional<std::string>& Key() const { return key_; }
    void SetKey(std::optional<std::string> key) { key_ = std::move(key); }

    void Reflect(engine::Reflector& r) override {
        engine::Component::Reflect(r);
        r.Field("Key", key_);
    }

  protected:
    std::string GetKey() const {
        if (key_ && !IsBlankText(*key_)) return *key_;
        return Name();
    }

  private:
    std::optional<std::string> key_;
};

}  // namespace game
