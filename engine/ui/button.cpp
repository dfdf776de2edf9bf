#include "engine/ui/button.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick_.OnNext(rx::Unit{});
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::Button::Left) return;
    Press();
}

}  // namespace engine
