/*
 * On each enable, points an input field at the text of a localized element's active child; a
 * language switched later shows only after the next enable.
 */
#include "game/localize/localize_placeholder.h"

#include "engine/scene/reflect.h"
#include "engine/ui/text.h"

namespace game {

void LocalizePlaceholder::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Target", Target_);
    r.Field("inputField", inputField_);
}

void LocalizePlaceholder::OnEnable() {
    // The field found here is kept, so later enables skip the lookup.
    if (!inputField_) inputField_ = GetComponent<engine::InputField>();
    engine::InputField* field = inputField_.Get();
    LocalizeScript* target = Target_.Get();
    if (!field || !target) return;
    engine::Graphic* previous = field->Placeholder();
    engine::Text* text = target->GetChildComponent<engine::Text>();
    field->SetPlaceholder(text);
    if (text && previous) text->SetEnabled(previous->Enabled());
}

}  // namespace game
