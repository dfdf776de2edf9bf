#pragma once
// Toggle: a selectable switched on and off by clicks. Its Graphic (a check mark) is shown while
// it is on. In a ToggleGroup, switching one on switches the others off.

#include "engine/ui/selectable.h"
#include "engine/ui/toggle_group.h"
#include "rx/subject.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Toggle)

  public:
    void Reflect(Reflector& r) override;

    bool IsOn() const { return isOn_; }
    // Notifies the value-changed stream on a change.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    // Shown while on.
    Graphic* GetGraphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);

    rx::Observable<bool> OnValueChanged() const { return onValueChanged_.AsObservable(); }

    void OnPointerClick(PointerEventData& data) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
    rx::Subject<bool> onValueChanged_;
};

}  // namespace engine
