/*
 * Treats the audio source as the binding and takes the label's text from ClipName for both
 * one-shot and Continuous copies.
 */
#include "game/binding/binder_text_from_audio_source_clip_name.h"

#include "rx/time_streams.h"

namespace game {

void BinderText_FromAudioSource_clip_name::Reflect(engine::Reflector& r) {
    BinderBaseSimplex::Reflect(r);
    r.Field("NullName", NullName_);
}

std::string BinderText_FromAudioSource_clip_name::ClipName() const {
    const engine::AudioSource* source = Binding();
    // A null source also gives NullName, since the poll calls this without checking the binding.
    if (!source || !source->Clip()) return NullName_;
    return source->Clip()->Name();
}

void BinderText_FromAudioSource_clip_name::SetTarget() {
    if (Binding() && Target()) Target()->SetText(ClipName());
}

void BinderText_FromAudioSource_clip_name::SubscribeBinding() {
    // The poll compares names, so switching to another clip of the same name does not rewrite the
    // label.
    Disposer.Add(rx::EveryValueChanged([this] {
                     return ClipName();
                 }).Subscribe([this](const std::string& name) {
        if (Target()) Target()->SetText(name);
    }));
}

}  // namespace game
