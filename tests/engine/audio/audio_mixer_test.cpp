/*
 * Checks the mixer's decibel conversions and how group volumes end up in the voices of an
 * AudioSystem. Exposed parameters set a group's volume by name, and a group's gain is its own
 * volume multiplied by that of its parents. The system multiplies this gain into a routed voice
 * when the voice starts and when its volume is set. A later change to the mixer alone reaches
 * playing voices only through Update, so the tests call it before reading the backend.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"

namespace engine {
namespace {

TEST(AudioMixer, DecibelConversions) {
    // Linear gain is 10^(dB/20), so -20 gives 0.1 and 20 gives 10. From -80 downwards the result
    // counts as silence.
    struct Case {
        float db, linear;
    } cases[] = {{0, 1},   {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f},
                 {20, 10}, {-80, 0},         {-120, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(AudioMixer::DecibelToLinear(c.db), c.linear, 1e-4f) << c.db;
    }
    EXPECT_FLOAT_EQ(AudioMixer::LinearToDecibel(1), 0);
    EXPECT_NEAR(AudioMixer::LinearToDecibel(0.5f), -6.0206f, 1e-3f);
    EXPECT_FLOAT_EQ(AudioMixer::LinearToDecibel(0), -80);
    // The plain formula would give 20 * log10(1e-6) = -120; the result is held at -80.
    EXPECT_FLOAT_EQ(AudioMixer::LinearToDecibel(1e-6f), -80) << "never below silence";
}

TEST(AudioMixer, ExposedParametersSetGroupVolumes) {
    AudioMixer mixer;
    AudioMixerGroup& music = mixer.AddGroup("BGM");
    AudioMixerGroup& effects = mixer.AddGroup("SE");
    AudioMixerGroup& ui = mixer.AddGroup("UI", &effects);
    mixer.ExposeVolume("BGMVolume", music);
    mixer.ExposeVolume("SEVolume", effects);
    mixer.ExposeVolume("MasterVolume", mixer.Master());
    EXPECT_EQ(mixer.FindGroup("UI"), &ui);
    EXPECT_EQ(ui.Parent(), &effects);

    float value = 1;
    EXPECT_TRUE(mixer.GetFloat("BGMVolume", value));
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_FALSE(mixer.SetFloat("NoSuchVolume", -10));
    EXPECT_FALSE(mixer.GetFloat("NoSuchVolume", value));
    EXPECT_FLOAT_EQ(value, 0) << "left alone";

    EXPECT_TRUE(mixer.SetFloat("SEVolume", -6.0206f));
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -20));
    // A group is attenuated by itself and every parent.
    EXPECT_NEAR(ui.Gain(), 0.5f * 0.1f, 1e-4f);
    EXPECT_NEAR(music.Gain(), 0.1f, 1e-4f);

    EXPECT_TRUE(mixer.SetFloat("BGMVolume", -200));
    EXPECT_TRUE(mixer.GetFloat("BGMVolume", value));
    EXPECT_FLOAT_EQ(value, -80) << "clamped to silence";
    EXPECT_FLOAT_EQ(music.Gain(), 0);
    EXPECT_TRUE(mixer.ClearFloat("BGMVolume"));
    EXPECT_TRUE(mixer.GetFloat("BGMVolume", value));
    EXPECT_FLOAT_EQ(value, 0);
}

TEST(AudioSystem, MixerAttenuationMultipliesRoutedVoices) {
    auto backend = std::make_unique<NullAudioBackend>();
    // Bound before the move: the system takes ownership, but the backend object stays where it is.
    NullAudioBackend& null = *backend;
    AudioSystem audio(std::move(backend));
    AudioMixer mixer;
    AudioMixerGroup& effects = mixer.AddGroup("SE");
    mixer.ExposeVolume("SEVolume", effects);
    mixer.SetFloat("SEVolume", -6.0206f);
    const AudioClip clip = AudioClip::FromPcm16(std::vector<std::int16_t>(8000), 1, 8000, "tap");

    // Both voices loop, so the updates below cannot end them and the final count of 2 holds.
    const VoiceId routed = audio.Play(clip, 0.8f, 1, true, &effects);
    const VoiceId direct = audio.Play(clip, 0.8f, 1, true);
    EXPECT_NEAR(null.Volume(routed), 0.4f, 1e-4f);
    EXPECT_NEAR(null.Volume(direct), 0.8f, 1e-4f);

    // Mixer changes reach playing voices at the next update.
    mixer.SetFloat("SEVolume", -80);
    audio.Update(0.016f);
    EXPECT_FLOAT_EQ(null.Volume(routed), 0);
    EXPECT_NEAR(null.Volume(direct), 0.8f, 1e-4f);
    mixer.SetFloat("SEVolume", 0);
    // SetVolume applies the current group gain at once. SE is back at 0 dB, so the result is 0.25
    // with no Update in between.
    audio.SetVolume(routed, 0.25f);
    EXPECT_NEAR(null.Volume(routed), 0.25f, 1e-4f);
    audio.SetGroup(direct, &mixer.Master());
    mixer.Master().SetVolume(-20);
    audio.Update(0.016f);
    // Routed to Master at -20 dB, the voice drops to 0.8 * 0.1 = 0.08.
    EXPECT_NEAR(null.Volume(direct), 0.08f, 1e-4f);
    EXPECT_EQ(audio.VoiceCount(), 2);
    audio.StopAll();
    EXPECT_EQ(audio.VoiceCount(), 0);
}

}  // namespace
}  // namespace engine
