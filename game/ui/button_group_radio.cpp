/*
 * Turns taps on the listed buttons into one selection, without storing the selected index: it is
 * read from the buttons' own Toggle flags. OnEnable subscribes to each button's taps, a tap runs
 * SetState, and SetState moves the toggle and then publishes. OnDisable drops the subscriptions.
 */
#include "game/ui/button_group_radio.h"

namespace game {

ButtonGroupRadio::ButtonGroupRadio() = default;

ButtonGroupRadio::~ButtonGroupRadio() {
    Disposer_.Dispose();
}

void ButtonGroupRadio::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Buttons", Buttons_);
}

int ButtonGroupRadio::Index() const {
    for (std::size_t i = 0; i < Buttons_.size(); ++i)
        if (Buttons_[i] && Buttons_[i]->Toggle()) return static_cast<int>(i);
    return -1;
}

ButtonBase* ButtonGroupRadio::GetButton(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Buttons_.size()) return nullptr;
    return Buttons_[index].Get();
}

int ButtonGroupRadio::GetIndex(const ButtonBase* button) const {
    if (!button) return -1;
    for (std::size_t i = 0; i < Buttons_.size(); ++i)
        if (Buttons_[i].Get() == button) return static_cast<int>(i);
    return -1;
}

bool ButtonGroupRadio::Disable() const {
    for (const auto& b : Buttons_)
        if (b && !b->Disable()) return false;
    return true;
}

void ButtonGroupRadio::SetDisable(bool disable) {
    // By index: a subscriber of a button's disable stream may edit the list.
    for (std::size_t i = 0; i < Buttons_.size(); ++i)
        if (ButtonBase* b = Buttons_[i].Get()) b->SetDisable(disable);
}

bool ButtonGroupRadio::Block() const {
    for (const auto& b : Buttons_)
        if (b && !b->Block()) return false;
    // A group that is empty or has only missing entries counts as blocked.
    return true;
}

void ButtonGroupRadio::SetBlock(bool block) {
    for (const auto& b : Buttons_)
        if (b) b->SetBlock(block);
}

void ButtonGroupRadio::SetDisable(int index, bool disable) {
    if (ButtonBase* b = GetButton(index)) b->SetDisable(disable);
}

bool ButtonGroupRadio::GetDisable(int index) const {
    ButtonBase* b = GetButton(index);
    return b && b->Disable();
}

void ButtonGroupRadio::SetBlock(int index, bool block) {
    if (ButtonBase* b = GetButton(index)) b->SetBlock(block);
}

bool ButtonGroupRadio::GetBlock(int index) const {
    ButtonBase* b = GetButton(index);
    return b && b->Block();
}

void ButtonGroupRadio::SetState(ButtonBase* target, bool tapMode) {
    // Must be read before any toggle changes, because Index looks at the live flags. Moving from
    // button 0 to button 2 keeps 0 here, and the second Index call below returns 2, which is
    // published.
    IndexOld_ = Index();
    // By index: toggle subscribers may edit the list.
    for (std::size_t i = 0; i < Buttons_.size(); ++i) {
        ButtonBase* b = Buttons_[i].Get();
        // The others are cleared before the target is set, so toggle subscribers do not see the
        // old and the new button on together.
        if (b && b != target) b->SetToggle(false, tapMode);
    }
    if (target) target->SetToggle(true, tapMode);
    // Read back from the flags, so a null target gives -1.
    int index = Index();
    if (index != IndexOld_ || tapMode) ChangeSubject_.OnNext(index);
}

void ButtonGroupRadio::Start() {
    // A button that is not passive toggles itself before its tap stream emits. With button 2
    // selected and button 0 tapped, SetState would then find 0 as the old index instead of 2.
    for (const auto& b : Buttons_)
        if (b) b->SetPassiveToggle(true);
}

void ButtonGroupRadio::OnEnable() {
    for (const auto& entry : Buttons_) {
        if (!entry) continue;
        engine::Ref<ButtonBase> button = entry;
        // The tap may arrive TapDelay seconds late; a button destroyed meanwhile selects
        // nothing rather than clearing the group.
        entry->OnTap()
            .Subscribe([this, button] {
                if (button) SetState(button.Get(), true);
            })
            .AddTo(Disposer_);
    }
}

void ButtonGroupRadio::OnDisable() {
    // Clear, unlike the destructor's Dispose, leaves the container usable for the next OnEnable.
    Disposer_.Clear();
}

}  // namespace game
