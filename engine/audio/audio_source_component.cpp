/*
 * Drives voices in a shared AudioSystem on behalf of scene nodes: a source has one main voice from
 * Play and a list of one-shots, and volume or mute changes are pushed to all of them. Sources
 * register in a process-wide list, so that a system swap can stop their voices and a dying mixer
 * can detach them. Update advances the shared system once per frame, then drops the ids of voices
 * that ended.
 */
#include "engine/audio/audio_source_component.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// The installed system is borrowed and must outlive its use here; the silent one is owned and
// created on demand.
struct Shared {
    AudioSystem* installed = nullptr;
    std::unique_ptr<AudioSystem> silent;
    std::vector<AudioSource*> sources;  // every live source, for system and mixer changes
    std::int64_t tickedFrame = -1;
};

// A function-local static is built on first use, so even a source constructed during static
// initialization finds it ready.
Shared& State() {
    static Shared s;
    return s;
}

// NaN compares false with both bounds, so std::clamp would pass it through; here it becomes the
// lower bound.
float Clamp(float v, float lo, float hi) {
    if (std::isnan(v)) return lo;
    return std::clamp(v, lo, hi);
}

}  // namespace

AudioSource::AudioSource() {
    State().sources.push_back(this);
}

AudioSource::~AudioSource() {
    Stop();
    auto& list = State().sources;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void AudioSource::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("Clip", clip_);
    r.Field("Output", output_);
    r.Field("OutputGroup", outputGroup_);
    r.Field("Mute", mute_);
    r.Field("PlayOnAwake", playOnAwake_);
    r.Field("Loop", loop_);
    r.Field("Priority", priority_);
    r.Field("Volume", volume_);
    r.Field("Pitch", pitch_);
    r.Field("PanStereo", panStereo_);
    r.Field("SpatialBlend", spatialBlend_);
    r.Field("ReverbZoneMix", reverbZoneMix_);
}

// Stop reaches the old system through System(), so `installed` changes only after the loop; the
// old system must still be alive during this call.
void AudioSource::SetSystem(AudioSystem* system) {
    Shared& s = State();
    if (system == s.installed) return;
    // Voice ids belong to the system that made them.
    for (AudioSource* source : s.sources) source->Stop();
    s.installed = system;
    // Lets the new system advance in this frame even if the old one already did.
    s.tickedFrame = -1;
}

AudioSystem& AudioSource::System() {
    Shared& s = State();
    if (s.installed) return *s.installed;
    if (!s.silent) s.silent = std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
    return *s.silent;
}

void AudioSource::ForgetMixer(const AudioMixer& mixer) {
    for (AudioSource* source : State().sources) {
        if (source->routedMixer_ != &mixer) continue;
        AudioSystem& system = System();
        // The voices keep sounding without mixer gain. Were the group pointer left in place, the
        // next system Update would read a freed group.
        if (source->main_.id != kNoVoice) system.SetGroup(source->main_.id, nullptr);
        for (const Voice& v : source->oneShots_) system.SetGroup(v.id, nullptr);
        source->routedMixer_ = nullptr;
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Only the main voice ends; one-shots play on, and the new clip waits for the next Play.
    if (main_.id != kNoVoice) {
        System().Stop(main_.id);
        main_ = {};
    }
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp(volume, 0, 1);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = Clamp(pitch, 0.05f, 3);
}
void AudioSource::SetPriority(int priority) {
    priority_ = std::clamp(priority, 0, 256);
}
void AudioSource::SetPanStereo(float pan) {
    panStereo_ = Clamp(pan, -1, 1);
}
void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = Clamp(blend, 0, 1);
}
void AudioSource::SetReverbZoneMix(float mix) {
    reverbZoneMix_ = Clamp(mix, 0, 1.1f);
}

void AudioSource::SetOutput(AudioMixerComponent* mixer, std::string group) {
    output_ = mixer;
    outputGroup_ = std::move(group);
}

const AudioMixerGroup* AudioSource::Group() const {
    AudioMixerComponent* mixer = output_.Get();
    return mixer ? mixer->FindGroup(outputGroup_) : nullptr;
}

// A volume of 0.8 and a one-shot scale of 0.5 give 0.4. Mute yields 0 without touching volume_, so
// unmuting restores the level.
float AudioSource::VoiceVolume(float scale) const {
    return mute_ ? 0.0f : Clamp(volume_ * scale, 0, 1);
}

void AudioSource::ApplyVolume() {
    AudioSystem& system = System();
    if (main_.id != kNoVoice) system.SetVolume(main_.id, VoiceVolume(main_.scale));
    for (const Voice& v : oneShots_) system.SetVolume(v.id, VoiceVolume(v.scale));
}

void AudioSource::Play() {
    if (!clip_ || clip_->Empty()) return;
    AudioSystem& system = System();
    if (main_.id != kNoVoice) system.Stop(main_.id);
    const AudioMixerGroup* group = Group();
    // If the system cannot play the clip, the id is kNoVoice and later calls skip the main voice.
    main_ = {system.Play(*clip_, VoiceVolume(1), pitch_, loop_, group), 1};
    // Without a group routedMixer_ is left alone, since earlier one-shots may still be routed
    // through that mixer.
    if (group) routedMixer_ = &group->Mixer();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || clip->Empty()) return;
    const float scale = Clamp(volumeScale, 0, 1);
    const AudioMixerGroup* group = Group();
    const VoiceId id = System().Play(*clip, VoiceVolume(scale), pitch_, false, group);
    // A failed one-shot is not listed, so the loops over oneShots_ need no id check.
    if (id == kNoVoice) return;
    oneShots_.push_back({id, scale});
    if (group) routedMixer_ = &group->Mixer();
}

void AudioSource::Stop() {
    AudioSystem& system = System();
    if (main_.id != kNoVoice) system.Stop(main_.id);
    for (const Voice& v : oneShots_) system.Stop(v.id);
    main_ = {};
    oneShots_.clear();
    // No voices remain, so no mixer has to be detached from this source.
    routedMixer_ = nullptr;
}

void AudioSource::Pause() {
    AudioSystem& system = System();
    if (main_.id != kNoVoice) system.SetPaused(main_.id, true);
    for (const Voice& v : oneShots_) system.SetPaused(v.id, true);
}

void AudioSource::UnPause() {
    AudioSystem& system = System();
    if (main_.id != kNoVoice) system.SetPaused(main_.id, false);
    for (const Voice& v : oneShots_) system.SetPaused(v.id, false);
}

bool AudioSource::IsPlaying() const {
    AudioSystem& system = System();
    if (main_.id != kNoVoice && system.IsPlaying(main_.id)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const Voice& v) { return system.IsPlaying(v.id); });
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Update() {
    Shared& s = State();
    AudioSystem& system = System();
    // Without this check, three active sources would advance playback time three times per frame.
    if (s.tickedFrame != Time::FrameCount()) {
        s.tickedFrame = Time::FrameCount();
        system.Update(Time::UnscaledDeltaTime());
    }
    // Forget voices that ended, so the list stays as long as what is sounding.
    auto ended = [&](const Voice& v) { return !system.IsPlaying(v.id) && !system.IsPaused(v.id); };
    // A paused voice also reports that it is not playing, hence the second test in `ended`;
    // without it UnPause would have no id left to resume.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), ended), oneShots_.end());
    if (main_.id != kNoVoice && ended(main_)) main_ = {};
}

// This pauses the whole shared system, not just this source's voices.
void AudioSource::OnApplicationPause(bool paused) {
    System().PauseAll(paused);
}

}  // namespace engine
