#pragma once
// One tab of the tray: a toggle button that jumps to a section of the row (an inclusive range
// of row positions) and lights while the row shows that section.

#include <string>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/ui/button_base.h"
#include "rx/observable.h"
#include "rx/unit.h"

namespace game {

class StockTabPresenter : public engine::Component {
    ENGINE_COMPONENT(StockTabPresenter)

  public:
    void Reflect(engine::Reflector& r) override;

    void Init(int indexFirst, int indexLast, const std::string& text, int fontSize);
    void SetState(bool state);
    rx::Observable<rx::Unit> OnTap() const;
    int IndexFirst() const { return IndexFirst_; }
    int IndexLast() const { return IndexLast_; }
    ButtonBase* Button() const { return Button_.Get(); }
    engine::Text* TabText() const { return TabText_.Get(); }

  private:
    engine::Ref<ButtonBase> Button_;
    engine::Ref<engine::Text> TabText_;
    int IndexFirst_ = 0;
    int IndexLast_ = 0;
};

}  // namespace game
