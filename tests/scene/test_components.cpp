/*
 * Implements the Probe component, which appends its lifecycle calls to one journal shared by all
 * probes, and registers the test components.
 */
#include "tests/scene/test_components.h"

namespace engine {

std::vector<std::string>& Probe::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Probe::Awake() {
    // Keeps whether Other was already set when Awake ran.
    otherSetAtAwake = static_cast<bool>(Other);
    Journal().push_back("Awake " + Tag);
}

void Probe::OnEnable() {
    Journal().push_back("OnEnable " + Tag);
}

ENGINE_REGISTER_COMPONENT(Label);
ENGINE_REGISTER_COMPONENT(FancyLabel);
ENGINE_REGISTER_COMPONENT(Widget);
ENGINE_REGISTER_COMPONENT(Probe);
ENGINE_REGISTER_COMPONENT(Early);

}  // namespace engine
