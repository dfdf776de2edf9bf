/*
 * Opens the pause panel, waits for an answer and reports it as an int. Show puts the tap
 * subscriptions into Disposer, and answering hides the panel, which clears them again, so later
 * taps no longer reach the callback.
 */
#include "game/puzzle/pause_presenter.h"

#include "engine/scene/reflect.h"

namespace game {

void PausePresenter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Header", Header_);
    r.Field("Transition", Transition_);
    r.Field("ResumeButton", ResumeButton_);
    r.Field("QuitButton", QuitButton_);
    r.Field("RetryButton", RetryButton_);
}

void PausePresenter::SetParts(const Parts& p) {
    Header_ = p.header;
    Transition_ = p.transition;
    ResumeButton_ = p.resume;
    QuitButton_ = p.quit;
    RetryButton_ = p.retry;
}

void PausePresenter::Initialize() {
    if (!Transition_) return;
    Transition_->HidePotisionType = Potision::Bottom;
    Transition_->Hide(true, true);
}

void PausePresenter::Show(std::function<void(int)> callback) {
    // Drops what an earlier Show subscribed, so one tap is not answered twice.
    Disposer.Clear();
    if (Transition_) Transition_->Show();
    if (Header_) Header_->SetAndroidButton(true);
    auto answer = [this, callback](int value) {
        // Only Resume turns the header's button off again; Quit and Retry leave it on.
        if (value == Resume && Header_) Header_->SetAndroidButton(false);
        // Hiding comes before the callback: if the callback calls Show again, this Hide would
        // otherwise clear the new subscriptions.
        Hide();
        if (callback) callback(value);
    };
    rx::Observable<rx::Unit> resume = ResumeButton_ ? ResumeButton_->OnTap() : rx::Observable<rx::Unit>();
    if (Header_) resume = rx::Merge(resume, Header_->OnTapBackButton());
    resume.Subscribe([answer] { answer(Resume); }).AddTo(Disposer);
    if (QuitButton_) QuitButton_->OnTap().Subscribe([answer] { answer(Quit); }).AddTo(Disposer);
    if (RetryButton_) RetryButton_->OnTap().Subscribe([answer] { answer(Retry); }).AddTo(Disposer);
}

void PausePresenter::Hide() {
    if (Transition_) Transition_->Hide();
    Disposer.Clear();
}

}  // namespace game
