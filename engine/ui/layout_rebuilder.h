#pragma once
// Automatic layout: the controller interfaces, the size queries and the rebuild queue.
//
// A layout is rebuilt from its root: the topmost rectangle of an unbroken chain of enabled
// layout groups above a changed rectangle. A rebuild runs four passes over the root's subtree:
//   1. the horizontal layout inputs (min/preferred/flexible widths), children before parents;
//   2. the horizontal layout (fitters of a node, then its groups), parents before children;
//   3. and 4. the same for the vertical axis, so heights may depend on the widths just set
//      (wrapped text, grids).
// Rebuilds are queued by MarkLayoutForRebuild and run in ProcessPending, which the UI renderer
// calls before drawing. ProcessPending also notices, by itself, the changes that no setter
// reports: children added, removed, activated or resized, and a controller's own rectangle
// resized. A disabled group or fitter controls nothing, so what it laid out stays as it is.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/layout_element.h"

namespace engine {

class Component;
class Node;

// Sets rectangles: its own (a self controller) or its children's (a group).
class ILayoutController {
  public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
// Controls its children; a layout root extends upward through these.
class ILayoutGroup : public ILayoutController {};
// Controls its own rectangle; runs before the groups of the same node.
class ILayoutSelfController : public ILayoutController {};
// A child that says so is left out of its parent's group.
class ILayoutIgnorer {
  public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

// The sizes a rectangle asks for, combined over its enabled layout elements: the highest
// priority wins, and among equal priorities the largest value; negative values are ignored.
class LayoutUtility {
  public:
    static float GetMinSize(const RectTransform* rect, int axis);
    // At least the min size.
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }

    // Any enabled ignorer on the node asks to be left out.
    static bool IsIgnored(const Node* node);
};

class LayoutRebuilder {
  public:
    // Queues the layout root of `rect` (nothing when no enabled controller governs it).
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Rebuilds the subtree of `rect` now, with `rect` as the root.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Detects unreported changes, then rebuilds every queued root, parents first.
    static void ProcessPending();
    // True while a rebuild runs; marks made then wait for the next ProcessPending.
    static bool IsRebuilding();
    static bool HasPending();

    // Layout controllers register while enabled, for the change detection.
    static void Register(Component* controller);
    static void Unregister(Component* controller);

    // Forgets every queued root and registration (tests).
    static void ResetForTests();
};

}  // namespace engine
