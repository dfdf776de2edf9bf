/*
 * Checks playback at two levels: backends driven directly, and an AudioSystem left to choose its
 * backend when no device opens. The null backend's voices advance only by the time passed to
 * Update, so their ends can be tested exactly. The SDL backend runs against a real device path, so
 * its tests rely on clips long enough to still be playing when checked. SDL picks its driver from
 * an environment variable, which has to be set before the backend opens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Mono at 8000 Hz, so Beep(0.5f) holds 4000 frames. The peak of 6000 fits a 16-bit sample.
AudioClip Beep(float seconds, std::string name = "beep") {
    const int frames = static_cast<int>(seconds * 8000);
    std::vector<std::int16_t> samples(frames);
    for (int i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(6000 * std::sin(i * 0.3));
    return AudioClip::FromPcm16(samples, 1, 8000, std::move(name));
}

// At pitch 2 the voice lasts 0.5 s. The first update leaves 0.2 s, neither pause uses any of it
// up, and the last 0.25 s takes it past the end. The looping voice wraps round its half-second
// clip meanwhile.
TEST(NullAudioBackend, RecordsPlaysAndRunsVoicesOnGivenTime) {
    NullAudioBackend audio;
    const AudioClip beep = Beep(1.0f), music = Beep(0.5f, "music");
    const VoiceId once = audio.Play(beep, PlayParams{0.5f, 2.0f, false});
    const VoiceId loop = audio.Play(music, PlayParams{1.0f, 1.0f, true});
    ASSERT_EQ(audio.Plays().size(), 2u);
    EXPECT_EQ(audio.Plays()[0].clip, "beep");
    EXPECT_FLOAT_EQ(audio.Plays()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(audio.Plays()[0].pitch, 2.0f);
    EXPECT_FALSE(audio.Plays()[0].loop);
    EXPECT_TRUE(audio.Plays()[1].loop);
    // A clip without data gets no voice, and callers can tell by kNoVoice.
    EXPECT_EQ(audio.Play(AudioClip(), PlayParams{}), kNoVoice);

    // Pitch 2 halves the one-second clip; pausing holds it.
    audio.Update(0.3f);
    audio.SetPaused(once, true);
    // Paused and playing exclude each other; a stopped voice is neither, as the last two checks
    // show.
    EXPECT_FALSE(audio.IsPlaying(once));
    EXPECT_TRUE(audio.IsPaused(once));
    audio.Update(5.0f);
    audio.SetPaused(once, false);
    EXPECT_TRUE(audio.IsPlaying(once));
    audio.PauseAll(true);
    audio.Update(5.0f);
    audio.PauseAll(false);
    EXPECT_TRUE(audio.IsPlaying(once));
    audio.Update(0.25f);
    EXPECT_FALSE(audio.IsPlaying(once));
    EXPECT_TRUE(audio.IsPlaying(loop)) << "loops run until stopped";
    audio.Stop(loop);
    EXPECT_FALSE(audio.IsPlaying(loop));
    EXPECT_FALSE(audio.IsPaused(loop));
}

// SDL's dummy driver plays into nothing but runs the whole device path.
class SdlAudio : public ::testing::Test {
  protected:
    // The variable belongs to the whole process, so a driver name left behind would reach later
    // tests.
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlAudio, PlaysThroughTheDeviceAndStops) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioBackend audio;
    ASSERT_TRUE(audio.Open());
    EXPECT_TRUE(audio.Audible());
    const AudioClip beep = Beep(2.0f);
    const VoiceId a = audio.Play(beep, PlayParams{0.5f, 1.0f, false});
    const VoiceId b = audio.Play(beep, PlayParams{1.0f, 1.5f, true});
    ASSERT_NE(a, kNoVoice);
    ASSERT_NE(b, kNoVoice);
    EXPECT_NE(a, b);
    EXPECT_TRUE(audio.IsPlaying(a));
    EXPECT_TRUE(audio.IsPlaying(b));
    audio.SetPaused(a, true);
    EXPECT_TRUE(audio.IsPaused(a));
    EXPECT_FALSE(audio.IsPlaying(a));
    // PauseAll must not overwrite the pause set on a single voice, or resuming everything would
    // also restart sounds that were paused on purpose.
    audio.PauseAll(true);
    audio.PauseAll(false);
    EXPECT_TRUE(audio.IsPaused(a)) << "its own pause outlives the global one";
    audio.SetPaused(a, false);
    audio.SetVolume(a, 0.1f);
    audio.Stop(a);
    EXPECT_FALSE(audio.IsPlaying(a));
    EXPECT_TRUE(audio.IsPlaying(b));
    // More voices than the initial channels: none is refused.
    std::vector<VoiceId> many;
    // Two seconds of sound outlast the checks, so a voice that is not playing here was refused or
    // cut off to make room.
    for (int i = 0; i < 40; ++i) many.push_back(audio.Play(beep, PlayParams{}));
    for (VoiceId v : many) EXPECT_TRUE(audio.IsPlaying(v));
    audio.StopAll();
    EXPECT_FALSE(audio.IsPlaying(b));
    EXPECT_FALSE(audio.IsPlaying(many.back()));
    // A clip SDL cannot decode is refused, not fatal.
    std::vector<std::uint8_t> fake = {'O', 'g', 'g', 'S', 0, 2};
    // Fills the page header up to offset 26, where an Ogg page keeps its segment count. The result
    // has to look enough like Vorbis for FromMemory to accept it, so that the failure comes from
    // Play.
    fake.resize(26, 0);
    fake.push_back(1);   // one segment
    fake.push_back(16);  // of 16 bytes
    const std::uint8_t id[] = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1, 0x44, 0xAC, 0, 0};
    fake.insert(fake.end(), id, id + sizeof id);
    fake.resize(fake.size() + 14, 0);
    Log::Capture log;
    EXPECT_EQ(audio.Play(AudioClip::FromMemory(fake, "fake.ogg"), PlayParams{}), kNoVoice);
    EXPECT_TRUE(log.Contains("fake.ogg"));
}

TEST_F(SdlAudio, NoDeviceFallsBackToSilenceWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    // The capture must exist before the backend is created, since the fallback is logged at that
    // point. Exactly one line also means the two plays add none of their own.
    Log::Capture log;
    AudioSystem system(AudioSystem::CreateDefaultBackend());
    const AudioClip beep = Beep(0.5f);
    const VoiceId v = system.Play(beep, 1, 1, false);
    system.Play(beep, 1, 1, true);
    EXPECT_NE(v, kNoVoice);
    EXPECT_TRUE(system.IsPlaying(v));
    EXPECT_FALSE(system.Backend().Audible());
    system.Update(1.0f);
    EXPECT_FALSE(system.IsPlaying(v)) << "the silent voice still ends on time";
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no audio device"));
}

}  // namespace
}  // namespace engine
