#pragma once
// The standard scroll view for lists touched by several fingers: only the latest finger
// scrolls, the drag passes from finger to finger without a jump, the fling speed comes from
// the content's movement over the last three frames, and code can cancel a drag (the tray
// does when a piece is pulled out of it).

#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/pointer_event_data.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/scroll_rect.h"

namespace game {

class ScrollRectOptimized : public engine::ScrollRect {
    ENGINE_COMPONENT(ScrollRectOptimized)

  public:
    // Forgets every dragging pointer and ends the drag: the view stops following the finger
    // until a new drag begins.
    void DragCancel();

    // The content's anchored position at the end of each of the last four frames, newest first.
    const std::array<engine::Vector2, 4>& PosOld() const { return pos_old_; }
    const std::vector<engine::PointerEventData*>& DragEventData() const { return DragEventData_; }
    bool IsDragging() const { return m_dragging_; }

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

  protected:
    void OnDisable() override;
    void LateUpdate() override;

  private:
    std::array<engine::Vector2, 4> pos_old_{};
    std::vector<engine::PointerEventData*> DragEventData_;
    bool m_dragging_ = false;
};

}  // namespace game
