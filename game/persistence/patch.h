#pragma once
// The start-up migration of old preference entries. It acts once, when it is created, and runs
// before any persistent binding loads (execution order Patch).
//
// Earlier releases kept the total play time as a float of seconds under "TotalTime"; it now
// lives as whole seconds under "TotalTimeInt". The old entry is left in place; since the new
// one exists afterwards, the conversion happens at most once.

#include <string_view>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"

namespace game {

class Patch : public engine::Component {
    ENGINE_COMPONENT(Patch)

    static constexpr std::string_view OldTotalTimeKey = "TotalTime";
    static constexpr std::string_view TotalTimeKey = "TotalTimeInt";

    int ExecutionOrder() const override;

    // The migration itself: true when it converted and saved the old entry; false, with a
    // log line, when the save failed. Only for the game's own package identifiers.
    static bool Run();

  protected:
    void Awake() override;
};

}  // namespace game
