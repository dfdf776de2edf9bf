#pragma once
// A radio group over a list of buttons: the tapped button is toggled on, every other one off,
// and the selected index is published. The group owns its buttons' toggles (it makes them
// passive on its first frame). Missing entries are skipped everywhere.
//
// A tap re-publishes the index even when it selects the button already selected; selecting
// by code publishes only a change.

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/ui/button_base.h"
#include "rx/composite_disposable.h"
#include "rx/subject.h"

namespace game {

class ButtonGroupRadio : public engine::Component {
    ENGINE_COMPONENT(ButtonGroupRadio)

  public:
    ButtonGroupRadio();
    ~ButtonGroupRadio() override;

    void Reflect(engine::Reflector& r) override;

    void SetButtons(std::vector<engine::Ref<ButtonBase>> value) { Buttons_ = std::move(value); }
    const std::vector<engine::Ref<ButtonBase>>& Buttons() const { return Buttons_; }

    // Position of the first present button that is toggled; -1 when none is.
    int Index() const;
    // Selects by code; an index outside the list leaves every button untoggled.
    void SetIndex(int index) { SetState(GetButton(index), false); }
    // The index before the last selection.
    int IndexOld() const { return IndexOld_; }
    rx::Observable<int> OnChange() const { return ChangeSubject_.AsObservable(); }

    // The button at `index`; null when out of range, missing or destroyed.
    ButtonBase* GetButton(int index) const;
    // Position of `button` in the list; -1 when it is not there.
    int GetIndex(const ButtonBase* button) const;

    // True when every present button is disabled (so also for an empty group).
    bool Disable() const;
    void SetDisable(bool disable);
    bool Block() const;
    void SetBlock(bool block);
    // Per button; a missing button is ignored when set and reads false.
    void SetDisable(int index, bool disable);
    bool GetDisable(int index) const;
    void SetBlock(int index, bool block);
    bool GetBlock(int index) const;

    // Toggles `target` on (none when null) and every other present button off, with the
    // user's option when `tapMode`; publishes the new index when it changed or on a tap.
    void SetState(ButtonBase* target, bool tapMode);

    rx::CompositeDisposable& Disposer() { return Disposer_; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<engine::Ref<ButtonBase>> Buttons_;
    int IndexOld_ = -1;
    rx::Subject<int> ChangeSubject_;
    rx::CompositeDisposable Disposer_;
};

}  // namespace game
