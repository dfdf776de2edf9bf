#pragma once
// Switches off the automatic layout of its node once (content size fitter, aspect ratio fitter,
// layout group), so that a list laid out once stays as it is and costs nothing afterwards.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace game {

class AutoLayoutCanceller : public engine::Component {
    ENGINE_COMPONENT(AutoLayoutCanceller)

  public:
    enum class CancelTimingEnum : std::int32_t { Custom = 0, WhenStarted = 1 };

    void Reflect(engine::Reflector& r) override;

    CancelTimingEnum CancelTiming() const { return CancelTiming_; }
    void SetCancelTiming(CancelTimingEnum timing) { CancelTiming_ = timing; }
    bool Disabled() const { return disabled_; }

    // Switches the layout components off; only the first call does anything, and components
    // that are off already are left alone.
    void Disable();

  protected:
    void Start() override;

  private:
    CancelTimingEnum CancelTiming_ = CancelTimingEnum::WhenStarted;
    bool disabled_ = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::AutoLayoutCanceller::CancelTimingEnum> {
    static std::vector<std::string_view> Get() { return {"Custom", "WhenStarted"}; }
};
