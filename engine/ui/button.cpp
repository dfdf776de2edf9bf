/*
 * Turns left clicks and Press calls into OnClick events while the button is enabled and
 * interactable.
 */
#include "engine/ui/button.h"

namespace engine {
void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick_.OnNext(rx::Unit{});
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left) return;
    Press();
}

}  // namespace engine
