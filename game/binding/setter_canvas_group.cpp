/*
 * Finds the canvas group on the setter's own node at each call and writes the properties whose
 * lists reach the index. Option and immediate play no part.
 */
#include "game/binding/setter_canvas_group.h"

#include "engine/ui/canvas_group.h"
#include "game/binding/setter_list.h"

namespace game {
void SetterCanvasGroup::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("Alpha", Alpha_);
    r.Field("Interactable", Interactable_);
    r.Field("BlocksRaycasts", BlocksRaycasts_);
    r.Field("IgnoreParentGroups", IgnoreParentGroups_);
}

void SetterCanvasGroup::Set_(int index, int, bool) {
    auto* group = GetComponent<engine::CanvasGroup>();
    // Negative indexes must leave before the conversion below, where -1 would become a huge
    // size_t.
    if (index < 0 || !group) return;
    const auto i = static_cast<std::size_t>(index);
    ApplyEntry(Alpha_, index, [group](float a) { group->SetAlpha(a); });
    if (HasEntry(Interactable_, index)) group->SetInteractable(Interactable_[i]);
    if (HasEntry(BlocksRaycasts_, index)) group->SetBlocksRaycasts(BlocksRaycasts_[i]);
    if (HasEntry(IgnoreParentGroups_, index)) group->SetIgnoreParentGroups(IgnoreParentGroups_[i]);
}

}  // namespace game
