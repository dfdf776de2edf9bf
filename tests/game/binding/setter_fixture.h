/*
 * Gives the setter tests a common base that puts process-wide state back to known values before
 * each test and offers helpers to add nodes, step frames and list the clips played. SetUp resets
 * the static services first and then builds the audio system and the canvas, and TearDown clears
 * the statics again. A derived fixture has to call SetterFixture::SetUp before it uses Add,
 * because the default parent is created there.
 */
#pragma once
// A running engine with a scale-1 canvas on a 1080 x 1920 screen, sounds through a recording
// null backend, the device acting as a phone, and fresh tweens, vibrations and sound guards.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source_component.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/frame_libraries.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "game/binding/setter_audio_clip.h"
#include "game/device/vibrate.h"
#include "tests/support/expect_near.h"
#include "tween/library.h"

namespace settertest {

using namespace engine;
using engine::testing::ExpectNear;

class SetterFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::ResetForTests();
        Screen::ResetForTests();
        Screen::SetSize(1080, 1920);
        Application::ResetForTests();
        Application::SetPlatform(RuntimePlatform::Android);
        AndroidBridge::ResetForTests();
        game::Vibrate::ResetForTests();
        game::SetterAudioClip::ResetForTests();
        tween::Reset();
        FrameLibraries::Install();  // Reset dropped the engine's liveness check
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the move, since the audio system owns the backend afterwards. The pointer
        // is good for as long as audio lives.
        sounds = backend.get();
        audio = std::make_unique<AudioSystem>(std::move(backend));
        AudioSource::SetSystem(audio.get());
        canvasNode = scene.CreateRoot("Canvas");
        canvasNode->AddComponent<Canvas>();
    }
    void TearDown() override {
        tween::Reset();
        // The system is a member declared after the engine, so it is destroyed before it. Clearing
        // the static pointer here keeps audio sources that die with the engine from finding a
        // deleted system.
        AudioSource::SetSystem(nullptr);
        AndroidBridge::ResetForTests();
        Application::ResetForTests();
        Screen::ResetForTests();
    }

    // At the default of 1/60 second, Steps(30) advances half a second and Steps(60) a full one.
    void Step(double dt = 1.0 / 60.0) { engine.Step(dt); }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    // Without a parent the node goes under the canvas.
    Node* Add(const std::string& name, Node* parent = nullptr) {
        Node* node = (parent ? parent : canvasNode)->CreateChild(name);
        node->GetRectTransform()->SetSizeDelta({100, 100});
        return node;
    }
    // A short generated clip.
    static std::shared_ptr<AudioClip> MakeClip(const std::string& name) {
        // 800 samples at 8000 per second make a tenth of a second of sound.
        std::vector<std::int16_t> samples(800, 1000);
        return std::make_shared<AudioClip>(AudioClip::FromPcm16(samples, 1, 8000, name));
    }
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> out;
        for (const auto& p : sounds->Plays()) out.push_back(p.clip);
        return out;
    }

    Engine engine;
    // Bound to the engine during construction, so engine has to stay declared above it.
    Scene& scene = engine.GetScene();
    Node* canvasNode = nullptr;
    NullAudioBackend* sounds = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

}  // namespace settertest
