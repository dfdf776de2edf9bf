#pragma once
// Short vibrations of three strengths, at most one per frame (the first asked for wins) and
// only while vibration is not muted. Buttons reach it through the vibration setter.
//
// On Android the weak and medium ones go to the vibrator service through the bridge (30 and
// 45 ms), the heavy one is the engine's standard vibration; elsewhere nothing vibrates. A
// failure inside the bridge reaches the caller, with every handle released.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "rx/reactive_property.h"

namespace game {

enum class VibrateType : std::int32_t { None = 0, Weak = 1, Medium = 2, Heavy = 3 };

class Vibrate : public engine::Component {
    ENGINE_COMPONENT(Vibrate)

  public:
    void Reflect(engine::Reflector& r) override;

    // Vibration is switched off (a binder ties it to the setting).
    rx::ReactiveProperty<bool>& Mute() { return mute_; }
    const rx::ReactiveProperty<bool>& Mute() const { return mute_; }

    // Vibrates unless muted; `ignoreMute` vibrates anyway.
    void Play(VibrateType type, bool ignoreMute = false);
    // The once-per-frame guard and the vibration itself, without the mute check.
    static void Play1(VibrateType type);

    // The frame of the last vibration (0 before the first).
    static std::int64_t PlayLastFrame() { return PlayLastFrame_; }
    static void ResetForTests() { PlayLastFrame_ = 0; }

  private:
    static void Play_(VibrateType type);

    rx::ReactiveProperty<bool> mute_{false};
    static inline std::int64_t PlayLastFrame_ = 0;
};

}  // namespace game

template <>
struct engine::EnumNames<game::VibrateType> {
    static std::vector<std::string_view> Get() { return {"None", "Weak", "Medium", "Heavy"}; }
};
