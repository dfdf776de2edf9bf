/*
 * Keeps a toggle's on state, the visibility of its graphic and its group in step. The setters,
 * clicks and the group itself all go through Set, which may refuse a switch-off before anyone is
 * notified. Enabling puts the toggle on its group's list, and disabling takes it off.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/toggle_group.h"

namespace engine {
void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("IsOn", isOn_);
    r.Field("Group", group_);
    r.Field("Graphic", graphic_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) g->RegisterToggle(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.Get() == group) return;
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = group;
    // A disabled toggle registers later, in OnEnable. One that is already on wins: the others in
    // the new group go off.
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this, true);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    // Written before the group is asked. AnyTogglesOn must not count this toggle when it goes off,
    // and must count it while NotifyToggleOn switches the others off, or the last of them would
    // refuse.
    isOn_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // Switching the last one off is refused unless the group allows it.
        if (isOn_ || (!g->AnyTogglesOn() && !g->AllowSwitchOff())) {
            bool refused = !isOn_;
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
            if (refused) {
                ShowGraphic();
                return;  // no change to announce
            }
        }
    }
    ShowGraphic();
    if (notify) onValueChanged_.OnNext(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left) return;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine
