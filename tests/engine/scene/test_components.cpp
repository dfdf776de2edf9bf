/*
 * Registers the reflected test components and defines Probe's hooks, which write to one journal
 * shared by all instances.
 */
#include "tests/engine/scene/test_components.h"

namespace engine {

std::vector<std::string>& Probe::Journal() {
    // Entries stay here between scenes until a caller clears them.
    static std::vector<std::string> journal;
    return journal;
}

void Probe::Awake() {
    otherSetAtAwake = static_cast<bool>(Other);
    Journal().push_back("Awake " + Tag);
}

void Probe::OnEnable() {
    Journal().push_back("OnEnable " + Tag);
}

void RegisterTestComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Register<Label>();
    r.Register<FancyLabel>();
    r.Register<Widget>();
    r.Register<Probe>();
    r.Register<Early>();
}

}  // namespace engine
