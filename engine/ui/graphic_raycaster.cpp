/*
 * Answers point queries for one canvas by walking the whole drawing pass that contains it and
 * keeping the hits whose canvas is its own. The component stays in the Raycasters list from
 * OnEnable to OnDisable, with registered_ keeping adds and removals paired.
 */
#include "engine/ui/graphic_raycaster.h"

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walker.h"

namespace engine {
GraphicRaycaster::~GraphicRaycaster() {
    if (registered_) Raycasters::Remove(this);
}

Canvas* GraphicRaycaster::GetCanvas() const {
    return GetComponent<Canvas>();
}

bool GraphicRaycaster::IsRaycasterActive() const {
    const Canvas* canvas = GetCanvas();
    return IsActiveAndEnabled() && canvas && canvas->IsActiveAndEnabled() &&
           !canvas->TargetCamera();
}

void GraphicRaycaster::Raycast(Vector2 screen, std::vector<RaycastHit>& hits) {
    Canvas* canvas = GetCanvas();
    if (!canvas || !IsRaycasterActive()) return;
    Canvas* pass = canvas->DrawRoot();
    const int sortingOrder = pass->SortingOrder();
    int depth = 0;
    detail::WalkCanvas(*pass, false, [&](Graphic& g, const detail::CanvasWalkState& s, bool) {
        // Counted before the filters, so depth is the place in the walk of the whole pass and
        // stays comparable with hits from other canvases in it.
        const int order = depth++;
        if (s.canvas != canvas || !g.RaycastTarget() || !s.blocksRaycasts) return;
        if (s.clipped && !s.clip.Contains(screen)) return;
        if (!g.Raycast(screen)) return;
        hits.push_back({g.GetNode(), sortingOrder, order});
    });
}

void GraphicRaycaster::OnEnable() {
    if (!registered_) Raycasters::Add(this);
    registered_ = true;
}

void GraphicRaycaster::OnDisable() {
    if (registered_) Raycasters::Remove(this);
    registered_ = false;
}

}  // namespace engine
