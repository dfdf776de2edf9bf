#pragma once
// Internal: the depth-first walk over one canvas pass shared by drawing and hit testing.
//
// The walk carries what the nodes above hand down: canvas-group alpha and raycast blocking,
// the clip rectangle of the masks (world space = surface pixels, y up) and the nearest canvas.
// It skips inactive nodes, nested canvases that sort themselves, disabled canvases (they hide
// their subtree), and subtrees clipped away;
// when drawing it also skips subtrees whose alpha is 0.

#include <algorithm>

#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"

namespace engine::detail {

struct CanvasWalkState {
    float alpha = 1;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;  // world space, valid when clipped
    Canvas* canvas = nullptr;
    bool hidden = false;  // below a disabled canvas
};

struct NodeElements {
    Graphic* graphic = nullptr;
    bool drawGraphic = true;
    bool clipsChildren = false;
    bool sortsItself = false;  // a nested canvas overriding the sorting
    bool hides = false;        // a disabled canvas
};

inline Rect WorldBounds(const RectTransform& rt) {
    const auto corners = rt.GetWorldCorners();
    Vector2 lo = corners[0].XY(), hi = lo;
    for (const Vector3& c : corners) {
        lo = Vector2::Min(lo, c.XY());
        hi = Vector2::Max(hi, c.XY());
    }
    return Rect::MinMax(lo, hi);
}

inline Rect Intersect(const Rect& a, const Rect& b) {
    const Vector2 lo = Vector2::Max(a.Min(), b.Min());
    const Vector2 hi = Vector2::Min(a.Max(), b.Max());
    return Rect::MinMax(lo, Vector2::Max(lo, hi));
}

// Applies the node's canvas groups and canvases to `state` and reports its other elements.
inline NodeElements ApplyNode(const Node& node, CanvasWalkState& state, const Canvas* drawRoot) {
    NodeElements out;
    for (const auto& c : node.Components()) {
        auto* e = dynamic_cast<CanvasElement*>(c.get());
        if (!e) continue;
        if (!e->Enabled()) {
            if (e->ElementKind() == CanvasElement::Kind::Canvas) out.hides = true;
            continue;
        }
        switch (e->ElementKind()) {
            case CanvasElement::Kind::Canvas: {
                auto* canvas = static_cast<Canvas*>(e);
                if (drawRoot && canvas != drawRoot && canvas->OverrideSorting())
                    out.sortsItself = true;
                state.canvas = canvas;
                break;
            }
            case CanvasElement::Kind::CanvasGroup: {
                auto* g = static_cast<CanvasGroup*>(e);
                if (g->IgnoreParentGroups()) {
                    state.alpha = g->Alpha();
                    state.blocksRaycasts = g->BlocksRaycasts();
                } else {
                    state.alpha *= g->Alpha();
                    state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
                }
                break;
            }
            case CanvasElement::Kind::Graphic:
                if (!out.graphic) out.graphic = static_cast<Graphic*>(e);
                break;
            case CanvasElement::Kind::RectMask2D:
                out.clipsChildren = true;
                break;
            case CanvasElement::Kind::Mask: {
                auto* mask = static_cast<Mask*>(e);
                if (mask->MaskEnabled()) {
                    out.clipsChildren = true;
                    if (!mask->ShowMaskGraphic()) out.drawGraphic = false;
                }
                break;
            }
        }
    }
    return out;
}

inline void ClipChildren(const Node& node, CanvasWalkState& state) {
    const RectTransform* rt = node.GetRectTransform();
    if (!rt) return;
    const Rect bounds = WorldBounds(*rt);
    state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
    state.clipped = true;
}

// The state handed down to `node` by its ancestors (for a nested canvas drawn on its own).
inline void InheritedState(const Node* node, CanvasWalkState& state) {
    if (!node) return;
    InheritedState(node->Parent(), state);
    const NodeElements e = ApplyNode(*node, state, nullptr);
    if (e.hides) state.hidden = true;
    if (e.clipsChildren) ClipChildren(*node, state);
}

inline bool ClippedAway(const CanvasWalkState& s) {
    return s.clipped && (s.clip.width <= 0 || s.clip.height <= 0);
}

template <class Visitor>
void WalkNode(Node& node, CanvasWalkState state, const Canvas* drawRoot, bool drawing,
              Visitor& visit) {
    const NodeElements e = ApplyNode(node, state, drawRoot);
    if (e.sortsItself || e.hides) return;
    if (drawing && !(state.alpha > 0)) return;
    // Raycasts skip whole subtrees under a group that blocks none (unless some group below
    // could start afresh): long lists and maps whose pieces are never pointer targets then
    // cost nothing per pointer frame.
    if (!drawing && !state.blocksRaycasts && CanvasGroup::RestartingGroupCount() == 0) return;
    if (e.graphic && e.graphic->Enabled()) visit(*e.graphic, state, e.drawGraphic);
    if (node.ChildCount() == 0) return;
    if (e.clipsChildren) {
        ClipChildren(node, state);
        if (ClippedAway(state)) return;
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.GetChild(i);
        if (child->ActiveSelf()) WalkNode(*child, state, drawRoot, drawing, visit);
    }
}

// Visits every graphic of the pass of `drawRoot` in drawing order:
// visit(Graphic&, const CanvasWalkState&, bool drawGraphic).
template <class Visitor>
void WalkCanvas(Canvas& drawRoot, bool drawing, Visitor&& visit) {
    Node* node = drawRoot.GetNode();
    if (!node || !node->ActiveInHierarchy() || !drawRoot.Enabled()) return;
    CanvasWalkState state;
    InheritedState(node->Parent(), state);
    if (state.hidden || ClippedAway(state)) return;
    WalkNode(*node, state, &drawRoot, drawing, visit);
}

}  // namespace engine::detail
