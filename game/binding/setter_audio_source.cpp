/*
 * Copies one entry from several parallel lists into an audio source. SetterBase::Set supplies the
 * index, already replaced by 0 when ForceIndexToZero is on, and Set_ tests it against each list
 * separately. Option and immediate are ignored, so a silent refresh configures the source just as
 * a user change does.
 */
#include "game/binding/setter_audio_source.h"

#include "game/binding/setter_list.h"

namespace game {
void SetterAudioSource::Reflect(engine::Reflector& r) {
    SetterBase::Reflect(r);
    r.Field("Target", Target_);
    r.Field("Clip", Clip_);
    r.Field("Mute", Mute_);
    r.Field("Loop", Loop_);
    // Scene data uses this spelling as the key, so it must stay as it is.
    r.Field("Prioritiy", Prioritiy_);
    r.Field("Volume", Volume_);
    r.Field("Pitch", Pitch_);
    r.Field("StereoPan", StereoPan_);
    r.Field("SpatialBlend", SpatialBlend_);
    r.Field("ReverbZoneMix", ReverbZoneMix_);
}

void SetterAudioSource::Set_(int index, int, bool) {
    engine::AudioSource* source = Target_.Get();
    if (index < 0 || !source) return;
    ApplyEntry(Clip_, index, [source](const auto& clip) {
        // A null clip keeps the source's current one; the rest of the entry still applies.
        if (clip) source->SetClip(clip);
    });
    // operator[] does not check bounds, so HasEntry has to come first.
    if (HasEntry(Mute_, index)) source->SetMute(Mute_[static_cast<std::size_t>(index)]);
    if (HasEntry(Loop_, index)) source->SetLoop(Loop_[static_cast<std::size_t>(index)]);
    ApplyEntry(Prioritiy_, index, [source](int v) { source->SetPriority(v); });
    ApplyEntry(Volume_, index, [source](float v) { source->SetVolume(v); });
    ApplyEntry(Pitch_, index, [source](float v) { source->SetPitch(v); });
    ApplyEntry(StereoPan_, index, [source](float v) { source->SetPanStereo(v); });
    ApplyEntry(SpatialBlend_, index, [source](float v) { source->SetSpatialBlend(v); });
    ApplyEntry(ReverbZoneMix_, index, [source](float v) { source->SetReverbZoneMix(v); });
}

}  // namespace game
