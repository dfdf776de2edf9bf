#include "game/binding/binder_audio_source_mute.h"

namespace game {

void BinderAudioSource_mute::Reflect(engine::Reflector& r) {
    Base::Reflect(r);
    r.Field("Invert", Invert_);
}

void BinderAudioSource_mute::Write(const std::int32_t& value) {
    Target()->SetMute(((value != 0) != Invert_));
}

bool BinderAudioSource_mute::State() const {
    return Target()->Mute();
}

void BinderAudioSource_mute::Read(const bool& state) {
    Binding()->SetBool(state, Invert_);
}

}  // namespace game
