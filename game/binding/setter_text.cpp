/*
 * Pushes one index through several parallel lists onto a single text, or onto many when children
 * are included. Set_ picks the targets and Apply writes the matching entries in a fixed order, so
 * a later list overrides an earlier one that touches the same property.
 */
#include "game/binding/setter_text.h"

#include "engine/core/node.h"
#include "game/binding/setter_list.h"

namespace game {
void SetterText::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("ApplyChildren", ApplyChildren_);
    r.Field("Text", Text_);
    r.Field("LocalizeText", LocalizeText_);
    r.Field("FontSize", FontSize_);
    r.Field("Colors", Colors_);
    r.Field("ColorsByMaterial", ColorsByMaterial_);
    ReflectHsv(r);
}

void SetterText::Set_(int index, int, bool) {
    if (!ApplyChildren_) {
        if (auto* text = GetComponent<engine::Text>()) Apply(*text, index);
        return;
    }
    engine::Node* own = GetNode();
    for (auto* text : GetComponentsInChildren<engine::Text>(true)) {
        engine::Node* node = text->GetNode();
        // Only the node holding another SetterText is skipped, not its subtree: texts deeper below
        // it are still written from here.
        if (node == own || node->GetComponent<SetterText>()) continue;
        Apply(*text, index);
    }
}

void SetterText::Apply(engine::Text& text, int index) const {
    ApplyEntry(Text_, index, [&text](const std::optional<std::string>& s) {
        if (s) text.SetText(*s);
    });
    // Follows the plain text, so a localized text replaces it when both lists have an entry.
    ApplyEntry(LocalizeText_, index, [&text](const engine::Ref<LocalizeScript>& element) {
        if (!element) return;
        if (auto* variant = element->GetChildComponent<engine::Text>())
            text.SetText(variant->GetText());
    });
    ApplyEntry(FontSize_, index, [&text](int size) { text.SetFontSize(size); });
    ApplyEntry(Colors_, index, [&text](engine::Color c) { text.SetColor(c); });
    ApplyEntry(ColorsByMaterial_, index, [&text](const auto& material) {
        if (material) text.SetColor(material->Color());
    });
    // Must stay after both colour lists, since either one would overwrite the shifted colour.
    ShiftHsv(text, index);
}

}  // namespace game
