#pragma once
// The player's ranking name on the settings screen: shown on a label, changed through the name
// dialog (whose input check keeps it clean).

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"
#include "game/ui/button_base.h"
#include "game/ui/dialog_presenter.h"
#include "rx/composite_disposable.h"

namespace game {

class RankingNameEditor : public engine::Component {
    ENGINE_COMPONENT(RankingNameEditor)

  public:
    void Reflect(engine::Reflector& r) override;
    void SetParts(ButtonBase* button, engine::Text* nameText, DialogPresenter* dialog) {
        Button_ = button;
        NameText_ = nameText;
        Dialog_ = dialog;
    }

  protected:
    void OnEnable() override;
    void OnDisable() override { Disposer_.Clear(); }

  private:
    void ShowName();

    engine::Ref<ButtonBase> Button_;
    engine::Ref<engine::Text> NameText_;
    engine::Ref<DialogPresenter> Dialog_;
    rx::CompositeDisposable Disposer_;
};

}  // namespace game
