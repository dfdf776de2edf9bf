#pragma once
// Vibrates with type N for changes made by the user (option 0), unless vibration is muted or
// IgnoreMute is set.

#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"
#include "game/device/vibrate.h"

namespace game {

class SetterVibrate : public SetterBase {
    ENGINE_COMPONENT(SetterVibrate)

  public:
    void Reflect(engine::Reflector& r) override;

    game::Vibrate* Vibrate() const { return Vibrate_.Get(); }
    void SetVibrate(game::Vibrate* vibrate) { Vibrate_ = vibrate; }
    bool IgnoreMute() const { return IgnoreMute_; }
    void SetIgnoreMute(bool value) { IgnoreMute_ = value; }
    const std::vector<VibrateType>& Types() const { return Types_; }
    void SetTypes(std::vector<VibrateType> value) { Types_ = std::move(value); }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    engine::Ref<game::Vibrate> Vibrate_;
    bool IgnoreMute_ = false;
    std::vector<VibrateType> Types_;
};

}  // namespace game
