// AudioSource and AudioMixer components over the recording null backend.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_mixer_component.h"
#include "engine/audio/audio_source_component.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/scene/scene_loader.h"

namespace {

using namespace engine;

// The clip is a constant signal, one channel at 8000 samples per second, so its length follows
// from the sample count alone: 0.5 s makes 4000 samples. The name is what the backend records as
// the clip played.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(8000 * seconds), 1000);
    return std::make_shared<AudioClip>(AudioClip::FromPcm16(pcm, 1, 8000, name));
}

// Wires a real engine to an AudioSystem whose backend only records. Sources find the system
// through the static AudioSource::SetSystem, so each test installs its own and must remove it
// again. `backend` is a borrowed pointer into what `system` owns and is valid only as long as
// `system` lives.
class AudioComponents : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::ResetForTests();
        auto b = std::make_unique<NullAudioBackend>();
        // The raw pointer has to be taken before the move, which leaves `b` empty.
        backend = b.get();
        system = std::make_unique<AudioSystem>(std::move(b));
        AudioSource::SetSystem(system.get());
    }
    void TearDown() override {
        // The engine goes first, so its scene and sources are torn down while the system they play
        // through is still installed and alive. Left to member order, the engine would be
        // destroyed last, since it is declared first.
        engine.reset();
        AudioSource::SetSystem(nullptr);
    }

    // A source on an inactive node, so fields are set before it wakes.
    AudioSource* MakeSource(bool playOnAwake = false) {
        // Adding the component to an active node would wake it before SetPlayOnAwake and SetClip
        // had run. The final SetActive(true) is what wakes it, so with playOnAwake the first play
        // is already recorded when this returns.
        Node* n = Scene().CreateRoot("Source", Node::Kind::Plain);
        n->SetActive(false);
        auto* s = n->AddComponent<AudioSource>();
        s->SetPlayOnAwake(playOnAwake);
        s->SetClip(clip);
        n->SetActive(true);
        return s;
    }
    engine::Scene& Scene() { return engine->GetScene(); }
    // Reads the present volume of the voice started last, not the volume recorded at its start, so
    // later mixer changes show up. Needs at least one recorded play.
    float LastVolume() const { return backend->Volume(backend->Plays().back().voice); }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    NullAudioBackend* backend = nullptr;
    std::unique_ptr<AudioSystem> system;
    std::shared_ptr<AudioClip> clip = Tone("tone", 0.5f);
};

TEST_F(AudioComponents, PlayCarriesVolumePitchLoopAndRestarts) {
    AudioSource* s = MakeSource();
    EXPECT_TRUE(backend->Plays().empty());
    s->SetVolume(0.5f);
    s->SetPitch(1.5f);
    s->SetLoop(true);
    s->Play();
    ASSERT_EQ(backend->Plays().size(), 1u);
    // Copied by value, so the voice id of the first play is still at hand after the second Play
    // has added its own record.
    const auto first = backend->Plays()[0];
    EXPECT_EQ(first.clip, "tone");
    EXPECT_FLOAT_EQ(first.volume, 0.5f);
    EXPECT_FLOAT_EQ(first.pitch, 1.5f);
    EXPECT_TRUE(first.loop);
    EXPECT_TRUE(s->IsPlaying());

    s->Play();  // a restart, not a second voice
    EXPECT_FALSE(backend->IsPlaying(first.voice));
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioComponents, VolumeAndMuteReachPlayingVoicesOneShotsIncluded) {
    AudioSource* s = MakeSource();
    s->SetVolume(0.8f);
    s->Play();
    const VoiceId main = backend->Plays().back().voice;
    s->PlayOneShot(Tone("click", 0.1f), 0.5f);
    const VoiceId shot = backend->Plays().back().voice;
    // A one-shot's scale multiplies the source volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(backend->Volume(shot), 0.4f);

    s->SetMute(true);
    EXPECT_FLOAT_EQ(backend->Volume(main), 0.0f);
    EXPECT_FLOAT_EQ(backend->Volume(shot), 0.0f);
    s->SetMute(false);
    // The one-shot keeps its own scale through mute and volume changes: the source clamps to 1.0,
    // so the shot lands on 1.0 * 0.5 = 0.5.
    s->SetVolume(2.0f);  // clamped
    EXPECT_FLOAT_EQ(s->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(backend->Volume(main), 1.0f);
    EXPECT_FLOAT_EQ(backend->Volume(shot), 0.5f);

    // A one-shot survives the next Play; Stop ends both.
    s->Play();
    EXPECT_TRUE(backend->IsPlaying(shot));
    s->Stop();
    EXPECT_FALSE(backend->IsPlaying(shot));
}

TEST_F(AudioComponents, PlayOnAwakeEachEnableAndDisableStops) {
    // Activation inside MakeSource starts the first play, with no call to Play.
    AudioSource* s = MakeSource(true);
    EXPECT_EQ(backend->Plays().size(), 1u);
    EXPECT_TRUE(s->IsPlaying());
    s->GetNode()->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    // The component was enabled all along and its node is still inactive, so this starts nothing.
    // The activation below brings the count from 1 to 2.
    s->SetEnabled(true);
    s->GetNode()->SetActive(true);
    EXPECT_EQ(backend->Plays().size(), 2u);

    // No clip: nothing plays and nothing fails.
    s->SetClip(nullptr);
    // Taking the clip away also stops the voice that was playing it.
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    s->PlayOneShot(nullptr);
    EXPECT_EQ(backend->Plays().size(), 2u);
}

TEST_F(AudioComponents, OneShotsEndWithTheFramesAndAreForgotten) {
    AudioSource* s = MakeSource();
    s->PlayOneShot(clip);  // 0.5 s
    EXPECT_TRUE(s->IsPlaying());
    // Twenty steps of 1/60 s come to 0.33 s, short of the 0.5 s clip. The second twenty reach 0.67
    // s and pass its end.
    for (int i = 0; i < 20; ++i) engine->Step(1.0 / 60);
    EXPECT_TRUE(s->IsPlaying());
    for (int i = 0; i < 20; ++i) engine->Step(1.0 / 60);
    EXPECT_FALSE(s->IsPlaying());
    // The finished voice has also left the system's own list, so one-shots do not pile up there.
    EXPECT_EQ(system->VoiceCount(), 0);
}

TEST_F(AudioComponents, MixerParametersAttenuateRoutedVoices) {
    Node* m = Scene().CreateRoot("Mixer", Node::Kind::Plain);
    auto* mixer = m->AddComponent<AudioMixerComponent>();
    // An entry is name, parent and volume in dB. UI sits under SE, so a change to SE must reach a
    // voice routed to UI.
    mixer->SetGroups({{"SE", "", 0}, {"UI", "SE", -6}});
    mixer->SetExposedParameters({{"VolumeSE", "SE"}, {"VolumeMaster", "Master"}});

    AudioSource* s = MakeSource();
    s->SetOutput(mixer, "UI");
    s->Play();
    // The group's gain applies from the moment of Play, without a frame in between: 10^(-6/20) is
    // about 0.501.
    EXPECT_NEAR(LastVolume(), std::pow(10.0f, -6.0f / 20), 1e-4);

    // Starts away from the expected 0, so the check below proves that GetFloat wrote to it.
    float db = 1;
    EXPECT_TRUE(mixer->GetFloat("VolumeSE", db));
    EXPECT_FLOAT_EQ(db, 0);
    EXPECT_TRUE(mixer->SetFloat("VolumeSE", -80));
    EXPECT_FALSE(mixer->SetFloat("Nothing", 0));
    EXPECT_FALSE(mixer->GetFloat("Nothing", db));
    engine->Step(1.0 / 60);  // mixer changes reach voices once a frame
    EXPECT_FLOAT_EQ(LastVolume(), 0);
    EXPECT_TRUE(mixer->ClearFloat("VolumeSE"));
    EXPECT_TRUE(mixer->SetFloat("VolumeMaster", 100));  // clamped to +20 dB
    EXPECT_TRUE(mixer->GetFloat("VolumeMaster", db));
    EXPECT_FLOAT_EQ(db, 20);
}

TEST_F(AudioComponents, ADestroyedMixerLeavesItsVoicesUnrouted) {
    Node* m = Scene().CreateRoot("Mixer", Node::Kind::Plain);
    auto* mixer = m->AddComponent<AudioMixerComponent>();
    // The gain is 10^(-20/20) = 0.1, which tells a routed voice clearly from an unrouted one at
    // 1.0.
    mixer->SetGroups({{"SE", "", -20}});
    AudioSource* s = MakeSource();
    s->SetLoop(true);
    s->SetOutput(mixer, "SE");
    s->Play();
    const VoiceId voice = backend->Plays().back().voice;
    EXPECT_NEAR(backend->Volume(voice), 0.1f, 1e-4);
    engine->Step(1.0 / 60);
    // DestroyImmediate frees the mixer and its groups between two frames while the looping voice
    // is still routed to one of them. The voice must drop the route and carry on at full volume.
    Object::DestroyImmediate(m);
    engine->Step(1.0 / 60);  // would read the freed group under a sanitizer
    EXPECT_EQ(s->Output(), nullptr);
    EXPECT_FLOAT_EQ(backend->Volume(voice), 1.0f);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioComponents, BadMixerEntriesAreLoggedAndSkipped) {
    Log::Capture log;
    Node* m = Scene().CreateRoot("Mixer", Node::Kind::Plain);
    auto* mixer = m->AddComponent<AudioMixerComponent>();
    // Two of the three expected errors come from here: an unknown parent and an empty name. The
    // orphan is kept and hung under Master, while the third error is the parameter "Lost", whose
    // group does not exist.
    mixer->SetGroups({{"Orphan", "Missing", 0}, {"", "", 0}});
    mixer->SetExposedParameters({{"Lost", "Nowhere"}, {"Fine", "Orphan"}});
    AudioMixerGroup* orphan = mixer->FindGroup("Orphan");
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->Parent(), &mixer->Mixer().Master());
    float db = 0;
    EXPECT_FALSE(mixer->GetFloat("Lost", db));
    EXPECT_TRUE(mixer->GetFloat("Fine", db));
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(AudioComponents, LoadFromSceneDataWithReferences) {
    // The source refers to a mixer on its own node as "node name:component type", and picks the
    // group by name. Both components come from one load, so the reference has to resolve within
    // the data being loaded.
    const char* json = R"({"nodes": [{
        "name": "Audio", "kind": "plain",
        "components": [
          {"type": "AudioMixer", "Groups": [{"Name": "BGM", "Volume": -6}],
           "ExposedParameters": [{"Name": "VolumeBGM", "Group": "BGM"}]},
          {"type": "AudioSource", "PlayOnAwake": false, "Mute": true, "Loop": true,
           "Volume": 0.25, "Pitch": 2, "Priority": 10, "PanStereo": -0.5,
           "Output": "Audio:AudioMixer", "OutputGroup": "BGM"}
        ]}]})";
    SceneLoader loader;
    loader.LoadFromString(Scene(), json, "audio.json");
    auto* s = Scene().Find("Audio")->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Mute());
    EXPECT_TRUE(s->Loop());
    EXPECT_FLOAT_EQ(s->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(s->Pitch(), 2);
    EXPECT_EQ(s->Priority(), 10);
    EXPECT_FLOAT_EQ(s->PanStereo(), -0.5f);
    ASSERT_NE(s->Output(), nullptr);
    float db = 0;
    EXPECT_TRUE(s->Output()->GetFloat("VolumeBGM", db));
    EXPECT_FLOAT_EQ(db, -6);
    // PlayOnAwake is false in the data, and must be applied before the source wakes for this to
    // hold.
    EXPECT_TRUE(backend->Plays().empty());
}

// Runs outside the fixture because it needs no system installed. AudioSource::System() then still
// yields a usable system with an inaudible backend, so game code can play and query sources
// without checking for audio.
TEST(AudioSourceWithoutSystem, PlaysSilently) {
    AudioSource::SetSystem(nullptr);
    Engine engine;
    Node* n = engine.GetScene().CreateRoot("Source", Node::Kind::Plain);
    auto* s = n->AddComponent<AudioSource>();
    s->PlayOneShot(Tone("tone", 0.1f));
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FALSE(AudioSource::System().Backend().Audible());
}

}  // namespace
