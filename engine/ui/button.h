#pragma once
// Button: a selectable that announces clicks. A click is a press and release on the button
// while it is interactable; a press that turns into a drag of a list around it is no click.

#include "engine/ui/selectable.h"
#include "rx/subject.h"
#include "rx/unit.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Button)

  public:
    rx::Observable<rx::Unit> OnClick() const { return onClick_.AsObservable(); }
    // Clicks from code, with the same checks as a tap.
    void Press();

    void OnPointerClick(PointerEventData& data) override;

  private:
    rx::Subject<rx::Unit> onClick_;
};

}  // namespace engine
