#pragma once
// Canvases: the roots of UI drawing.
//
// A root canvas (no enabled canvas above it) covers its surface: the screen, or the target
// texture of the camera it names in WorldCamera. It sizes its own rectangle to the surface in
// canvas units (surface pixels / ScaleFactor), scales itself by ScaleFactor and places itself so
// that world space is surface pixels, y up, origin at the bottom-left corner. A canvas scaler on
// the same node sets ScaleFactor.
//
// Canvases draw in order of SortingOrder (higher in front), ties in hierarchy order. A nested
// canvas draws inline with its parent unless it overrides sorting, in which case it is drawn as
// a canvas of its own with its own sorting order (still clipped by masks and faded by canvas
// groups above it).
//
// Disabling a nested canvas hides its subtree from drawing and pointer hits (cheaper than
// deactivating it: nothing below is disabled or rebuilt). Canvases above count for nesting
// whether enabled or not.
//
// Render textures: a root canvas whose WorldCamera has a target texture is drawn into that
// texture by that camera, and only while the camera is enabled; it takes no pointer input.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/canvas_element.h"

namespace engine {

class Camera;
class Node;

class Canvas : public CanvasElement {
    ENGINE_COMPONENT(Canvas)

  public:
    Kind ElementKind() const override { return Kind::Canvas; }
    void Reflect(Reflector& r) override;

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value);
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);

    // Canvas units to surface pixels; set by the canvas scaler (root canvases only).
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);
    // Sprite pixels per canvas unit at a sprite density of 100 (set by the scaler).
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float value);

    // No canvas above this one.
    bool IsRootCanvas() const;
    // The topmost canvas at or above this one.
    Canvas* RootCanvas() const;
    // Drawn as a canvas of its own: a root, or a nested canvas overriding the sorting.
    bool IsDrawRoot() const;
    // The canvas whose pass draws this one.
    Canvas* DrawRoot() const;
    // The sorting order of the pass this canvas is drawn in.
    int EffectiveSortingOrder() const;
    // The camera that draws this canvas into a texture, or null when it draws on the screen.
    Camera* TargetCamera() const;
    // The drawing surface in pixels: the camera's texture or the screen.
    Vector2Int SurfaceSize() const;

    // Sizes and places a root canvas on its surface; cheap when nothing changed.
    void UpdateRootRect();

    // The nearest enabled canvas at or above `node` (the canvas a graphic belongs to).
    static Canvas* Nearest(const Node* node);
    // Enabled canvases on active nodes, in the order they were enabled.
    static const std::vector<Canvas*>& ActiveCanvases();
    // Hierarchy order of two nodes: true when `a` is visited before `b` depth first.
    static bool HierarchyBefore(const Node* a, const Node* b);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { UpdateRootRect(); }

  private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    Ref<Camera> worldCamera_;
    float scaleFactor_ = 1;
    float referencePixelsPerUnit_ = 100;
};

}  // namespace engine
