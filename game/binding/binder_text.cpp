/*
 * Shows a text in a label and reads it back, treating absent and empty as equal.
 */
#include "game/binding/binder_text.h"

namespace game {

void BinderText::Reflect(engine::Reflector& r) {
    Base::Reflect(r);
}

void BinderText::Write(const std::optional<std::string>& value) {
    Target()->SetText(value.value_or(std::string()));
}

std::string BinderText::State() const {
    return Target()->GetText();
}

void BinderText::Read(const std::string& state) {
    // Without this check, reading an empty label would turn an absent binding into an empty
    // string.
    if (Binding()->Value().value_or(std::string()) == state) return;
    Binding()->SetValue(state);
}

}  // namespace game
