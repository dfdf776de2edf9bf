#pragma once
// Interfaces a component implements to receive UI pointer events. The event system delivers
// each event to the nearest ancestor (the hit node included) that has a handler for it; every
// enabled handler component on that node receives it.

#include "engine/input/pointer_event_data.h"

namespace engine {

class IEventHandler {
  public:
    virtual ~IEventHandler() = default;
};

class IPointerEnterHandler : public virtual IEventHandler {
  public:
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler : public virtual IEventHandler {
  public:
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler : public virtual IEventHandler {
  public:
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler : public virtual IEventHandler {
  public:
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler : public virtual IEventHandler {
  public:
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Before any drag can begin (at the press): a handler may turn the threshold off.
class IInitializePotentialDragHandler : public virtual IEventHandler {
  public:
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler : public virtual IEventHandler {
  public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler : public virtual IEventHandler {
  public:
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler : public virtual IEventHandler {
  public:
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler : public virtual IEventHandler {
  public:
    virtual void OnScroll(PointerEventData& data) = 0;
};
// The selected node (EventSystem::SetSelectedNode; text fields take the keyboard while
// selected). A press anywhere that does not select the same node again deselects it.
class ISelectHandler : public virtual IEventHandler {
  public:
    virtual void OnSelect() = 0;
};
class IDeselectHandler : public virtual IEventHandler {
  public:
    virtual void OnDeselect() = 0;
};

}  // namespace engine
