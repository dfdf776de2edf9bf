#include "game/ui/button_base.h"

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/input/pointer_event_data.h"
#include "game/binding/setter_base_static.h"
#include "game/util/input_extension.h"
#include "rx/time_streams.h"

namespace game {

namespace {
constexpr int kByUser = 0;
constexpr int kByCode = 1;
}  // namespace

ButtonBase::ButtonBase() = default;

ButtonBase::~ButtonBase() {
    // Timers and the press watch capture this: release them before anything else goes.
    Disposer_.Dispose();
    MultitouchDisposer_.Dispose();
}

void ButtonBase::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Type", Type_);
    r.Field("_Toggle", Toggle_);
    r.Field("_Touch", Touch_);
    r.Field("_Disable", Disable_);
    r.Field("_Block", Block_);
    r.Field("TapDelay", TapDelay_);
    r.Field("AutoResetDelay", AutoResetDelay_);
    r.Field("AutoTapDelay", AutoTapDelay_);
    r.Field("ResetOnEnable", ResetOnEnable_);
    r.Field("_PassiveToggle", PassiveToggle_);
    r.Field("ChangeState", ChangeState_);
    r.Field("ChangeDisable", ChangeDisable_);
}

rx::Subject<ButtonBase*>& ButtonBase::AlternateButtonOnPress() {
    static rx::Subject<ButtonBase*> subject;
    return subject;
}

void ButtonBase::SetToggle(bool value, bool byTap) {
    if (value == Toggle_) return;
    Toggle_ = value;
    SetterBaseStatic::Set(ChangeState_, StateIndex(), byTap ? kByUser : kByCode);
    ToggleSubject_.OnNext(value);
    StateSubject_.OnNext();
}

void ButtonBase::SetTouch(bool value, bool byTap) {
    if (value == Touch_) return;
    Touch_ = value;
    SetterBaseStatic::Set(ChangeState_, StateIndex(), byTap ? kByUser : kByCode);
    StateSubject_.OnNext();
}

void ButtonBase::SetDisable(bool value) {
    if (value == Disable_) return;
    Disable_ = value;
    SetterBaseStatic::Set(ChangeDisable_, value ? 1 : 0, kByCode);
    DisableSubject_.OnNext(value);
}

rx::Observable<rx::Unit> ButtonBase::OnTap() const {
    if (TapDelay_ == 0) return TapSubject_.AsObservable();
    return TapSubject_.AsObservable().Delay(TapDelay_);
}

void ButtonBase::Reset() {
    Toggle_ = false;
    Touch_ = false;
    Disable_ = false;
    Block_ = false;
    SetterBaseStatic::Set(ChangeState_, 0, kByCode);
    SetterBaseStatic::Set(ChangeDisable_, 0, kByCode);
    StateSubject_.OnNext();
    DisableSubject_.OnNext(false);
}

void ButtonBase::UpdateView() {
    SetterBaseStatic::Set(ChangeState_, StateIndex(), kByCode);
    SetterBaseStatic::Set(ChangeDisable_, Disable_ ? 1 : 0, kByCode);
}

void ButtonBase::UpdateViewAllActive() {
    engine::Scene* scene = engine::Scene::Active();
    if (!scene) return;
    // Handles: a setter may destroy or deactivate buttons while the views are redrawn.
    std::vector<engine::Ref<ButtonBase>> buttons;
    for (ButtonBase* b : scene->GetComponentsInScene<ButtonBase>()) buttons.emplace_back(b);
    for (const auto& b : buttons)
        if (b && b->GetNode()->ActiveInHierarchy()) b->UpdateView();
}

void ButtonBase::OnEnable() {
    if (ResetOnEnable_)
        Reset();
    else
        UpdateView();
}

void ButtonBase::OnDisable() {
    Disposer_.Clear();
    AutoTapPending_ = false;
    MultitouchDisposer_.Clear();
}

void ButtonBase::OnPointerDown(engine::PointerEventData&) {
    if (Ignores() || UsedOnce() || Touch_ || AutoTapPending_) return;
    if (!IsTouchKind()) {
        Down();
        // A watch left by a press that ended without an up is stale: one watch per press.
        MultitouchDisposer_.Clear();
        AlternateButtonOnPress()
            .Where([this](ButtonBase* other) { return other != this; })
            .First()
            .Subscribe([this](ButtonBase*) { Cancel(); })
            .AddTo(MultitouchDisposer_);
    } else if (AutoTapDelay_ > 0) {
        Down();
        // The tap follows whatever the pointer does meanwhile, and the press stays until
        // then: a second timer from a quick second press would tap a once button twice.
        AutoTapPending_ = true;
        rx::Timer(AutoTapDelay_)
            .Subscribe([this] {
                AutoTapPending_ = false;
                Tap();
            })
            .AddTo(Disposer_);
    } else {
        Tap();
    }
    AlternateButtonOnPress().OnNext(this);
}

void ButtonBase::OnPointerUp(engine::PointerEventData& data) {
    if (!Touch_) return;
    // The event system ends a press whose drag went to a view behind the button while the
    // finger stays down: that is no tap. A press that a disable, a block or a use by code
    // caught also ends here, untapped: kept, its pressed look would stay until a reset or
    // the next release.
    if (Ignores() || UsedOnce() || (!AutoTapPending_ && InputExtension::IsTouch(data.pointerId)))
        Cancel();
    MultitouchDisposer_.Clear();
}

void ButtonBase::OnPointerClick(engine::PointerEventData&) {
    if (Ignores() || UsedOnce() || IsTouchKind() || !Touch_) return;
    Tap();
}

void ButtonBase::OnPointerEnter(engine::PointerEventData&) {}

void ButtonBase::OnPointerExit(engine::PointerEventData&) {
    if (Ignores() || UsedOnce() || !Touch_ || AutoTapPending_) return;
    Cancel();
}

void ButtonBase::Down() {
    Touch_ = true;
    SetterBaseStatic::Set(ChangeState_, Toggle_ ? 3 : 1, kByUser);
    StateSubject_.OnNext();
}

void ButtonBase::Cancel() {
    // The press is over, and with it the watch for other presses: a later press elsewhere
    // must not cancel this button again.
    MultitouchDisposer_.Clear();
    Touch_ = false;
    SetterBaseStatic::Set(ChangeState_, Toggle_ ? 2 : 0, kByCode);
    StateSubject_.OnNext();
}

void ButtonBase::Tap() {
    if ((!Toggle_ || IsLoopKind()) && !PassiveToggle_) {
        Toggle_ = !Toggle_;
        ToggleSubject_.OnNext(Toggle_);
    }
    Touch_ = false;
    OnTapSub();
    SetterBaseStatic::Set(ChangeState_, StateIndex(), kByUser);
    StateSubject_.OnNext();
    TapSubject_.OnNext();
}

void ButtonBase::OnTapSub() {
    if (AutoResetDelay_ > 0) {
        Block_ = true;
        rx::Timer(AutoResetDelay_)
            .Subscribe([this] {
                Block_ = false;
                Reset();
            })
            .AddTo(Disposer_);
    }
    if (TapDelay_ > 0) {
        Block_ = true;
        rx::Timer(TapDelay_).Subscribe([this] { Block_ = false; }).AddTo(Disposer_);
    }
}

}  // namespace game
