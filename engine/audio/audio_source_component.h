#pragma once
// A sound source on a scene node: a clip with volume, mute, loop and pitch, played through an
// audio system and optionally routed to a group of an AudioMixer component.
//
//   {"type": "AudioSource", "Clip": "audio/tap.wav", "PlayOnAwake": false, "Volume": 0.8,
//    "Output": "/Audio:AudioMixer", "OutputGroup": "SE"}
//
// Play starts the clip (restarting it when it plays); PlayOneShot plays another clip on top,
// scaled by the source's volume and mute, not looped and not stopped by the next Play. Volume and
// mute reach playing voices at once; loop and pitch take effect at the next Play (the backends
// cannot change them on a playing voice). Stop, disabling and destroying end every voice of the
// source. PlayOnAwake starts the clip each time the source is enabled. Pan, spatial blend,
// reverb mix and priority are kept for scene data; a 2D game on one output does not use them.
//
// Sources play through the system installed with SetSystem (the executable's), or else through
// a silent system of their own, so a scene runs the same with no audio device. The sources
// advance that system once per frame, in the Update of the first source that runs.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_component.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace engine {

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)

  public:
    AudioSource();
    ~AudioSource() override;

    void Reflect(Reflector& r) override;

    // Null after SetSystem(nullptr) means the built-in silent system.
    static void SetSystem(AudioSystem* system);
    static AudioSystem& System();
    // Re-routes every voice sent to a group of `mixer` to no group (the mixer is going away).
    static void ForgetMixer(const AudioMixer& mixer);

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // A different clip stops the playing one.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to [0, 1]
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);  // clamped to [0.05, 3]
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
    int Priority() const { return priority_; }
    void SetPriority(int priority);  // clamped to [0, 256]
    float PanStereo() const { return panStereo_; }
    void SetPanStereo(float pan);  // clamped to [-1, 1]
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);  // clamped to [0, 1]
    float ReverbZoneMix() const { return reverbZoneMix_; }
    void SetReverbZoneMix(float mix);  // clamped to [0, 1.1]

    // The mixer and the name of its group the source plays into; no mixer: straight out.
    AudioMixerComponent* Output() const { return output_.Get(); }
    const std::string& OutputGroup() const { return outputGroup_; }
    void SetOutput(AudioMixerComponent* mixer, std::string group = {});

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // `clip` once over whatever plays, at volume × volumeScale; nothing for a null clip.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    // The clip of Play or a one-shot is sounding (paused voices are not playing).
    bool IsPlaying() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

  private:
    struct Voice {
        VoiceId id = kNoVoice;
        float scale = 1;
    };
    const AudioMixerGroup* Group() const;
    float VoiceVolume(float scale) const;
    void ApplyVolume();

    std::shared_ptr<AudioClip> clip_;
    Ref<AudioMixerComponent> output_;
    std::string outputGroup_;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool loop_ = false;
    int priority_ = 128;
    float volume_ = 1;
    float pitch_ = 1;
    float panStereo_ = 0;
    float spatialBlend_ = 0;
    float reverbZoneMix_ = 1;

    Voice main_;
    std::vector<Voice> oneShots_;
    const AudioMixer* routedMixer_ = nullptr;  // the mixer our voices were routed through
};

}  // namespace engine
