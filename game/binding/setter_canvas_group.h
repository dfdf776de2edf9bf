/*
 * Keeps four independent lists that Set_ reads at one shared index. There is no target field,
 * because the group is looked up on the setter's own node when an index is applied. Replacing a
 * list therefore changes nothing on screen until the next Set.
 */
#pragma once
// Sets the canvas group on its node from entry N of each list: alpha, interactable, blocks
// raycasts and ignore parent groups.

#include <utility>
#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"

namespace game {

class SetterCanvasGroup : public SetterBase {
    ENGINE_COMPONENT(SetterCanvasGroup)

  public:
    void Reflect(engine::Reflector& r) override;

    const std::vector<float>& Alpha() const { return Alpha_; }
    void SetAlpha(std::vector<float> value) { Alpha_ = std::move(value); }
    const std::vector<bool>& Interactable() const { return Interactable_; }
    void SetInteractable(std::vector<bool> value) { Interactable_ = std::move(value); }
    const std::vector<bool>& BlocksRaycasts() const { return BlocksRaycasts_; }
    void SetBlocksRaycasts(std::vector<bool> value) { BlocksRaycasts_ = std::move(value); }
    const std::vector<bool>& IgnoreParentGroups() const { return IgnoreParentGroups_; }
    void SetIgnoreParentGroups(std::vector<bool> value) { IgnoreParentGroups_ = std::move(value); }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    // An empty list means this setter never touches that property, so a setter that only fades
    // needs Alpha alone.
    std::vector<float> Alpha_;
    // These flags are vector<bool>, whose elements are packed bits, so no bool pointer or
    // reference to an entry can be taken.
    std::vector<bool> Interactable_;
    std::vector<bool> BlocksRaycasts_;
    std::vector<bool> IgnoreParentGroups_;
};

}  // namespace game
