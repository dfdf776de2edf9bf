/*
 * Checks which audio source a one-shot sound goes to and how loud it is. The fixture installs a
 * static audio system over a recording null backend, and the test reads back the list of plays
 * after each call. Sources live in the engine's scene but depend on that system, so teardown
 * releases them in a fixed order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_source_component.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/util/audio_extension.h"

using game::AudioExtension;

namespace {

class AudioExtensionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // Taken before the move leaves backend null; the audio system owns the object from then
        // on.
        backend_ = backend.get();
        system_ = std::make_unique<engine::AudioSystem>(std::move(backend));
        engine::AudioSource::SetSystem(system_.get());
    }
    void TearDown() override {
        // The default source is static state, so it is cleared before the scene that holds it goes
        // away. The engine goes next, while the system its sources use is still installed.
        AudioExtension::SetDefaultSource(nullptr);
        engine_.reset();
        engine::AudioSource::SetSystem(nullptr);
    }
    engine::AudioSource* Source(const char* name) {
        auto* s = engine_->GetScene().CreateRoot(name)->AddComponent<engine::AudioSource>();
        s->SetPlayOnAwake(false);
        return s;
    }
    static std::shared_ptr<engine::AudioClip> Clip(const char* name) {
        // 441 samples at 44100 Hz make 10 ms of mono silence.
        const std::vector<std::int16_t> samples(441, 0);
        return std::make_shared<engine::AudioClip>(
            engine::AudioClip::FromPcm16(samples, 1, 44100, name));
    }

    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
    engine::NullAudioBackend* backend_ = nullptr;
    std::unique_ptr<engine::AudioSystem> system_;
};

TEST_F(AudioExtensionTest, PlaysOnTheGivenSourceElseTheDefaultElseNowhere) {
    auto* fallback = Source("Default");
    auto* own = Source("Own");
    fallback->SetVolume(0.5f);

    AudioExtension::Play(Clip("tap"), 0.8f);  // no default yet: silent
    EXPECT_TRUE(backend_->Plays().empty());

    AudioExtension::SetDefaultSource(fallback);
    AudioExtension::Play(Clip("tap"), 0.8f);
    AudioExtension::Play(Clip("ding"), 1.0f, own);
    AudioExtension::Play(nullptr, 1.0f);
    // Of the three calls since the default was set, the null clip leaves no record. The first play
    // gives 0.8 * 0.5 = 0.4.
    ASSERT_EQ(backend_->Plays().size(), 2u);
    EXPECT_EQ(backend_->Plays()[0].clip, "tap");
    EXPECT_NEAR(backend_->Plays()[0].volume, 0.4f, 1e-5);  // the source's volume scales it
    EXPECT_EQ(backend_->Plays()[1].clip, "ding");
    EXPECT_FALSE(backend_->Plays()[1].loop);

    // Destroying the node must make the default read as null rather than dangle, so the next play
    // adds nothing.
    engine::Object::DestroyImmediate(fallback->GetNode());
    EXPECT_EQ(AudioExtension::DefaultSource(), nullptr);
    AudioExtension::Play(Clip("tap"), 1.0f);
    EXPECT_EQ(backend_->Plays().size(), 2u);
}

}  // namespace
