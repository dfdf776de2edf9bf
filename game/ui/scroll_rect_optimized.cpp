/*
 * Keeps a list of dragging pointers in front of the base scroll view and passes on only the newest
 * one's movement. m_dragging_ tells whether the base drag is running, and the position history
 * shifted in LateUpdate becomes the fling in OnEndDrag.
 */
#include "game/ui/scroll_rect_optimized.h"

#include <algorithm>

namespace game {


void ScrollRectOptimized::OnBeginDrag(engine::PointerEventData& data) {
    ScrollRect::OnBeginDrag(data);
    // Movement from before the drag must not count towards its fling.
    if (engine::RectTransform* content = Content()) pos_old_.fill(content->AnchoredPosition());
    DragEventData_.push_back(&data);
    m_dragging_ = true;
}

void ScrollRectOptimized::OnDrag(engine::PointerEventData& data) {
    if (DragEventData_.empty() || DragEventData_.back() != &data) return;
    if (!m_dragging_) {
        // An earlier finger ended the drag: this one starts again from where it is.
        ScrollRect::OnBeginDrag(data);
        m_dragging_ = true;
    }
    ScrollRect::OnDrag(data);
}

void ScrollRectOptimized::OnEndDrag(engine::PointerEventData& data) {
    const auto it = std::find(DragEventData_.begin(), DragEventData_.end(), &data);
    if (it == DragEventData_.end()) return;  // cancelled earlier: no fling
    DragEventData_.erase(it);
    ScrollRect::OnEndDrag(data);
    m_dragging_ = false;
    // Set after the base handler so that this speed stands: 30 units moved at sensitivity 10 give
    // 300.
    SetVelocity((pos_old_[0] - pos_old_[3]) * ScrollSensitivity());
}

void ScrollRectOptimized::DragCancel() {
    DragEventData_.clear();
    dragging_ = false;
    m_dragging_ = false;
    StopMovement();
}

void ScrollRectOptimized::OnDisable() {
    DragEventData_.clear();
    m_dragging_ = false;
    ScrollRect::OnDisable();
}

void ScrollRectOptimized::LateUpdate() {
    // The base scrolls first, so the history holds this frame's final position.
    ScrollRect::LateUpdate();
    pos_old_[3] = pos_old_[2];
    pos_old_[2] = pos_old_[1];
    pos_old_[1] = pos_old_[0];
    if (engine::RectTransform* content = Content()) pos_old_[0] = content->AnchoredPosition();
}

}  // namespace game
