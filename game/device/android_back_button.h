#pragma once
// The device's back key (Escape in the engine's input) as down and up streams, with an
// optional key sound through a setter: index 0 on down, index 1 on up. A sound switched off
// still reaches the setter, as a silent refresh (option 1).

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"
#include "rx/observable.h"
#include "rx/subject.h"
#include "rx/unit.h"

namespace game {

class AndroidBackButton : public engine::Component {
    ENGINE_COMPONENT(AndroidBackButton)

  public:
    void Reflect(engine::Reflector& r) override;

    bool Enable() const { return Enable_; }
    void SetEnable(bool value) { Enable_ = value; }
    bool SoundDown() const { return SoundDown_; }
    void SetSoundDown(bool value) { SoundDown_ = value; }
    bool SoundUp() const { return SoundUp_; }
    void SetSoundUp(bool value) { SoundUp_ = value; }
    SetterBase* SetterSound() const { return SetterSound_.Get(); }
    void SetSetterSound(SetterBase* setter) { SetterSound_ = setter; }

    rx::Observable<rx::Unit> OnDown() const { return DownSubject_.AsObservable(); }
    rx::Observable<rx::Unit> OnUp() const { return UpSubject_.AsObservable(); }
    // The same stream as OnUp.
    rx::Observable<rx::Unit> OnTap() const { return OnUp(); }
    // The key is held now.
    static bool Press();

  protected:
    void Update() override;

  private:
    bool Enable_ = true;
    bool SoundDown_ = true;
    bool SoundUp_ = true;
    engine::Ref<SetterBase> SetterSound_;
    rx::Subject<rx::Unit> DownSubject_;
    rx::Subject<rx::Unit> UpSubject_;
};

}  // namespace game
