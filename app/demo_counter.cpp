/*
 * Enabling draws the count and subscribes to the button; disabling drops the subscription but
 * keeps the count, so re-enabling continues from it.
 */
#include "app/demo_counter.h"

namespace quorrel {

void DemoCounter::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Button", button_);
    r.Field("Label", label_);
    r.Field("Sound", sound_);
    r.Field("Format", format_);
    r.Field("Zero", zero_);
}

void DemoCounter::OnEnable() {
    Show();
    if (!button_) return;
    button_->OnClick()
        .Subscribe([this](rx::Unit) {
            ++count_;
            Show();
            if (engine::AudioSource* s = sound_.Get()) s->PlayOneShot(s->Clip());
        })
        .AddTo(subscriptions_);
}

void DemoCounter::OnDisable() {
    // Without this, enabling again would add a second subscription and one click would count
    // twice.
    subscriptions_.Clear();
}

void DemoCounter::Show() {
    engine::Text* label = label_.Get();
    if (!label) return;
    if (count_ == 0 && !zero_.empty()) {
        label->SetText(zero_);
        return;
    }
    std::string text = format_;
    const std::string n = std::to_string(count_);
    // The search resumes after the inserted digits: with 12, "{0}/{0}" becomes "12/{0}", then
    // "12/12".
    for (std::size_t at = text.find("{0}"); at != std::string::npos;
         at = text.find("{0}", at + n.size()))
        text.replace(at, 3, n);
    label->SetText(std::move(text));
}

}  // namespace quorrel
