#pragma once
// Canvas groups fade and switch a whole subtree: alpha multiplies down the tree, and
// Interactable / BlocksRaycasts are and-ed down it. A group with IgnoreParentGroups starts
// afresh: the groups above it do not count. A disabled group counts as absent.

#include <cstdint>

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/canvas_element.h"

namespace engine {

class Node;

class CanvasGroup : public CanvasElement {
    ENGINE_COMPONENT(CanvasGroup)

  public:
    Kind ElementKind() const override { return Kind::CanvasGroup; }
    void Reflect(Reflector& r) override;

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value);
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value);

    // The combined state of the groups at and above `node`.
    static float GroupAlpha(const Node* node);
    static bool IsInteractable(const Node* node);
    static bool BlocksRaycasts(const Node* node);
    // Bumped whenever any group's flags, alpha or enabled state change, so that selectables
    // can cache their interactable state.
    static std::uint64_t Version();
    // Enabled groups with IgnoreParentGroups: while there are none, nothing under a group
    // that blocks no raycasts can be hit, and raycasts skip such subtrees.
    static int RestartingGroupCount();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
    bool running_ = false;  // between OnEnable and OnDisable
};

}  // namespace engine
