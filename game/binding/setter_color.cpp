/*
 * Works out one colour from the chosen detail and gives it either to the components on its own
 * node or to those below it. The two routes exclude each other: ApplyChildren leaves the own node
 * untouched.
 */
#include "game/binding/setter_color.h"

#include "engine/core/node.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/binding/setter_list.h"
#include "game/ui/copy_material_color.h"
#include "game/util/color_extension.h"

namespace game {
void SetterColor::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("details", details_);
}

void SetterColor::Set_(int index, int, bool) {
    if (!HasEntry(details_, index)) return;
    const Detail& detail = details_[static_cast<std::size_t>(index)];
    // Without a material there is no base colour, so the whole detail is skipped, offset included.
    if (!detail.material) return;
    // Starts from the material's colour and not from what the targets show now, so repeated calls
    // do not add the offset up.
    const engine::Color color =
        ColorExtension::CreateColor(detail.material->Color(), detail.ColorOffset);
    if (!detail.ApplyChildren) {
        if (auto* text = GetComponent<engine::Text>()) text->SetColor(color);
        if (auto* image = GetComponent<engine::UiImage>()) image->SetColor(color);
        if (auto* camera = GetComponent<engine::Camera>()) camera->SetBackgroundColor(color);
        return;
    }
    engine::Node* own = GetNode();
    // Tests one node at a time: children below a skipped node are still visited and judged on
    // their own.
    const auto skip = [own](const engine::Component* c) {
        engine::Node* node = c->GetNode();
        return node == own || node->GetComponent<CopyMaterialColor>() != nullptr;
    };
    for (auto* text : GetComponentsInChildren<engine::Text>(true))
        if (!skip(text)) text->SetColor(color);
    for (auto* image : GetComponentsInChildren<engine::UiImage>(true))
        if (!skip(image)) image->SetColor(color);
    for (auto* camera : GetComponentsInChildren<engine::Camera>(true))
        if (!skip(camera)) camera->SetBackgroundColor(color);
}

}  // namespace game
