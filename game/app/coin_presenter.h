#pragma once
// The coin counter in the header: walks one coin at a time, 20 a second, from the number shown
// to the new balance, with a sound per coin. A change during a walk continues from the number
// shown.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"
#include "game/binding/binding_int.h"
#include "game/binding/setter_base.h"
#include "rx/composite_disposable.h"

namespace game {

class CoinPresenter : public engine::Component {
    ENGINE_COMPONENT(CoinPresenter)

  public:
    static constexpr double kStepSeconds = 0.05;

    void Reflect(engine::Reflector& r) override;
    void SetActive(bool enable);

    void SetBind(BindingIntBase* bind) { Bind_ = bind; }
    void SetCoinText(engine::Text* text) { CoinText_ = text; }
    void SetSetterSound(SetterBase* setter) { SetterSound_ = setter; }

  protected:
    void Start() override;

  private:
    void CountTo(int balance);

    engine::Ref<BindingIntBase> Bind_;
    engine::Ref<engine::Text> CoinText_;
    engine::Ref<SetterBase> SetterSound_;
    rx::CompositeDisposable disposer;     // the running walk
    rx::CompositeDisposable subscription_;
};

}  // namespace game
