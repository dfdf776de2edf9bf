/*
 * Holds the registered toggles and enforces how many may be on. A toggle that goes on calls
 * NotifyToggleOn, which switches the rest off through their own setters; an active toggle then
 * checks AnyTogglesOn in an active group before it accepts.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine {
ToggleGroup::~ToggleGroup() = default;

void ToggleGroup::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("AllowSwitchOff", allowSwitchOff_);
}

void ToggleGroup::Start() {
    EnsureValidState();
}
void ToggleGroup::OnEnable() {
    EnsureValidState();
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // OnEnable and SetGroup can both register a toggle, so a repeat is ignored. The order of this
    // list decides which toggle EnsureValidState keeps.
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end())
        toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), toggle), toggles_.end());
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles_)
        if (t->IsOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->IsOn()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    std::vector<Toggle*> others = toggles_;  // switching off may unregister nothing, but be safe
    for (Toggle* t : others) {
        if (t == toggle) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff_;
    // Lifted for the loop, since otherwise the last toggle still on would refuse to go off.
    allowSwitchOff_ = true;
    std::vector<Toggle*> all = toggles_;
    for (Toggle* t : all) {
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff_ = keep;
}

void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_.front()->SetIsOn(true);
        NotifyToggleOn(toggles_.front(), true);
    }
    auto on = ActiveToggles();
    // Starts at 1 to keep the earliest registered. With A off and B and C on, the list is B, C and
    // only C goes off.
    for (std::size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

}  // namespace engine
