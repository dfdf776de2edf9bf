/*
 * Every copier enters a shared list when constructed and leaves it when destroyed, which lets
 * SetColorAll reach copiers whose nodes are inactive. SetColor works out one colour from the
 * material and its offset, then writes it either to its own node or to the nodes below, never to
 * both.
 */
#include "game/ui/copy_material_color.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"
#include "game/util/color_extension.h"

namespace game {
namespace {

// Every copier alive, loaded scenes and templates alike.
std::vector<CopyMaterialColor*>& All() {
    static std::vector<CopyMaterialColor*> all;
    return all;
}

}  // namespace

CopyMaterialColor::CopyMaterialColor() {
    All().push_back(this);
}

CopyMaterialColor::~CopyMaterialColor() {
    auto& all = All();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void CopyMaterialColor::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("material", material_);
    r.Field("ApplyChildren", ApplyChildren_);
    r.Field("ColorOffset", ColorOffset_);
}

void CopyMaterialColor::SetColor() {
    if (!material_ || !GetNode()) return;
    const engine::Color color = ColorExtension::CreateColor(material_->Color(), ColorOffset_);
    engine::Node* own = GetNode();
    if (!ApplyChildren_) {
        if (auto* graphic = GetComponent<engine::Graphic>()) graphic->SetColor(color);
        if (auto* camera = GetComponent<engine::Camera>()) camera->SetBackgroundColor(color);
        return;
    }
    // Looks only at the component's own node, not at the nodes between: a graphic below a nested
    // copier is still coloured from here unless its own node has a copier. Where two ApplyChildren
    // copiers cover the same graphic, the one that runs last decides its colour.
    const auto skip = [own](const engine::Component* c) {
        engine::Node* node = c->GetNode();
        return node == own || node->GetComponent<CopyMaterialColor>() != nullptr;
    };
    for (auto* graphic : GetComponentsInChildren<engine::Graphic>(true))
        if (!skip(graphic)) graphic->SetColor(color);
    for (auto* camera : GetComponentsInChildren<engine::Camera>(true))
        if (!skip(camera)) camera->SetBackgroundColor(color);
}

void CopyMaterialColor::SetColorAll() {
    // A copier's colouring can create or destroy others; walk handles to a snapshot.
    std::vector<engine::Ref<CopyMaterialColor>> all(All().begin(), All().end());
    for (const auto& copier : all)
        if (copier && !copier->IsDestroying()) copier->SetColor();
}

}  // namespace game
