#pragma once
// The one button of the game. It keeps four flags (toggled, pressed, disabled, blocked),
// reports taps and state changes on streams, and draws nothing itself: its look, sound and
// vibration come from two lists of setters indexed by its state.
//
// Kinds: the tap kinds fire on a click (released over the button after pressing it), the touch
// kinds on the press. "Once" kinds set Toggle on their first tap and ignore presses until it is
// cleared; "More" kinds set it and keep firing; "Loop" kinds flip it on every tap.
//
// A press of a tap kind is cancelled when any other button is pressed meanwhile (the shared
// announcement), when the pointer leaves, when the event system ends the press while the
// finger is still down (a scroll view behind the button took the drag), or when it is released
// while the button is disabled, blocked or used (every other event is ignored meanwhile).
// A touch kind with an AutoTapDelay keeps its press until the auto-tap: leaving, lifting
// the finger and new presses change nothing meanwhile.
//
// Setter options: 0 for changes made by the user's input, 1 for changes made by code or by a
// cancel, so buttons sound and vibrate only when touched.

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/event_handlers.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/setter_base.h"
#include "rx/composite_disposable.h"
#include "rx/observable.h"
#include "rx/subject.h"
#include "rx/unit.h"

namespace game {

enum class ButtonType {
    TapOnce = 0,
    TapMore = 1,
    TapLoop = 2,
    TouchOnce = 3,
    TouchMore = 4,
    TouchLoop = 5,
};

class ButtonBase : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler {
    ENGINE_COMPONENT(ButtonBase)

  public:
    ButtonBase();
    ~ButtonBase() override;

    void Reflect(engine::Reflector& r) override;

    ButtonType Type() const { return Type_; }
    void SetType(ButtonType type) { Type_ = type; }

    bool Toggle() const { return Toggle_; }
    // Nothing when unchanged; otherwise stores it, applies the look (option 0 when by a tap),
    // then the toggle stream and the state stream emit.
    void SetToggle(bool value, bool byTap = false);
    bool Touch() const { return Touch_; }
    // As SetToggle, for the pressed flag, without the toggle stream.
    void SetTouch(bool value, bool byTap = false);
    // A disabled button ignores all pointer events. New buttons start disabled.
    bool Disable() const { return Disable_; }
    void SetDisable(bool value);
    // Blocked for a while (after a tap, by code): all pointer events are ignored.
    bool Block() const { return Block_; }
    void SetBlock(bool value) { Block_ = value; }
    // A tap never changes Toggle by itself (radio groups own their buttons' toggles).
    bool PassiveToggle() const { return PassiveToggle_; }
    void SetPassiveToggle(bool value) { PassiveToggle_ = value; }

    float TapDelay() const { return TapDelay_; }
    void SetTapDelay(float seconds) { TapDelay_ = seconds; }
    float AutoResetDelay() const { return AutoResetDelay_; }
    void SetAutoResetDelay(float seconds) { AutoResetDelay_ = seconds; }
    float AutoTapDelay() const { return AutoTapDelay_; }
    void SetAutoTapDelay(float seconds) { AutoTapDelay_ = seconds; }
    bool ResetOnEnable() const { return ResetOnEnable_; }
    void SetResetOnEnable(bool value) { ResetOnEnable_ = value; }

    // Indexed by Toggle × 2 + Touch: 0 normal, 1 pressed, 2 toggled, 3 toggled and pressed.
    const std::vector<engine::Ref<SetterBase>>& ChangeState() const { return ChangeState_; }
    void SetChangeState(std::vector<engine::Ref<SetterBase>> value) {
        ChangeState_ = std::move(value);
    }
    // Index 1 while disabled, 0 while enabled.
    const std::vector<engine::Ref<SetterBase>>& ChangeDisable() const { return ChangeDisable_; }
    void SetChangeDisable(std::vector<engine::Ref<SetterBase>> value) {
        ChangeDisable_ = std::move(value);
    }

    // Taps, TapDelay seconds late when TapDelay is not 0 (the button is blocked meanwhile).
    rx::Observable<rx::Unit> OnTap() const;
    rx::Observable<bool> OnChangeToggle() const { return ToggleSubject_.AsObservable(); }
    rx::Observable<rx::Unit> OnChangeState() const { return StateSubject_.AsObservable(); }
    rx::Observable<bool> OnChangeDisable() const { return DisableSubject_.AsObservable(); }

    // Clears every flag and shows the normal, enabled look; the state stream emits and the
    // disable stream emits false, the toggle stream stays quiet.
    void Reset();
    // Re-applies the look of the current state without emitting.
    void UpdateView();
    // UpdateView on every button of the active scene whose node is active.
    static void UpdateViewAllActive();

    // Every accepted press announces its button here, process-wide.
    static rx::Subject<ButtonBase*>& AlternateButtonOnPress();

    // Pending auto-taps, block releases and auto resets; cleared when disabled.
    rx::CompositeDisposable& Disposer() { return Disposer_; }
    // The watch for another button's press during a press of a tap kind.
    rx::CompositeDisposable& MultitouchDisposer() { return MultitouchDisposer_; }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool IsTouchKind() const { return Type_ >= ButtonType::TouchOnce; }
    bool IsOnceKind() const {
        return Type_ == ButtonType::TapOnce || Type_ == ButtonType::TouchOnce;
    }
    bool IsLoopKind() const {
        return Type_ == ButtonType::TapLoop || Type_ == ButtonType::TouchLoop;
    }
    bool UsedOnce() const { return IsOnceKind() && Toggle_; }
    bool Ignores() const { return Disable_ || Block_; }
    int StateIndex() const { return (Toggle_ ? 2 : 0) + (Touch_ ? 1 : 0); }

    void Down();
    void Cancel();
    void Tap();
    void OnTapSub();

    ButtonType Type_ = ButtonType::TapOnce;
    bool Toggle_ = false;
    bool Touch_ = false;
    bool Disable_ = true;
    bool Block_ = false;
    float TapDelay_ = 0;
    float AutoResetDelay_ = 0;
    float AutoTapDelay_ = 0;
    bool ResetOnEnable_ = false;
    bool PassiveToggle_ = false;
    bool AutoTapPending_ = false;  // a touch kind's auto-tap timer runs
    std::vector<engine::Ref<SetterBase>> ChangeState_;
    std::vector<engine::Ref<SetterBase>> ChangeDisable_;

    rx::Subject<rx::Unit> TapSubject_;
    rx::Subject<rx::Unit> StateSubject_;
    rx::Subject<bool> DisableSubject_;
    rx::Subject<bool> ToggleSubject_;
    rx::CompositeDisposable Disposer_;
    rx::CompositeDisposable MultitouchDisposer_;
};

}  // namespace game

template <>
struct engine::EnumNames<game::ButtonType> {
    static std::vector<std::string_view> Get() {
        return {"TapOnce", "TapMore", "TapLoop", "TouchOnce", "TouchMore", "TouchLoop"};
    }
};
