/*
 * Sets up the process-wide services that a scene test depends on, then builds the objects on top
 * of them. The input system is made from the engine and the injector from the input system, so
 * they are created in that order and released in reverse. A test loads a scene from a file or from
 * JSON, drives it frame by frame with Step, and looks nodes and components up by path.
 */
#pragma once
// A running engine on a 1080 x 1920 phone screen with input, preferences in a temporary data
// directory, a fixed clock and fresh tweens.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source_component.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/clock.h"
#include "engine/core/date_time.h"
#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/screen.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_loader.h"
#include "game/device/vibrate.h"
#include "rx/main_thread_scheduler.h"
#include "tests/support/temp_dir.h"
#include "tween/library.h"

namespace bindingtest {

using namespace engine;

class BindingSceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::ResetForTests();
        rx::MainThreadScheduler::Instance().Reset();
        Screen::ResetForTests();
        Screen::SetSize(1080, 1920);
        Application::ResetForTests();
        Application::SetDataDirectory(temp.Path());
        PreferenceStore::ResetDefault();
        game::Vibrate::ResetForTests();
        tween::Reset();
        Input::ResetForTests();
        audio = std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
        // AudioSource receives a bare pointer while the fixture keeps ownership, so TearDown has
        // to clear it before audio is freed.
        AudioSource::SetSystem(audio.get());
        engine_ = std::make_unique<Engine>();
        input = std::make_unique<InputSystem>(*engine_);
        inject = std::make_unique<InputInjector>(input.get());
    }
    void TearDown() override {
        inject.reset();
        input.reset();
        // The engine goes before the audio system, so its audio sources are destroyed while the
        // system they use still exists.
        engine_.reset();
        AudioSource::SetSystem(nullptr);
        audio.reset();
        Input::ResetForTests();
        PreferenceStore::ResetDefault();
        tween::Reset();
        Application::ResetForTests();
        Screen::ResetForTests();
    }

    Scene& GetScene() { return engine_->GetScene(); }
    // Takes a file below the test data directory and resolves assets there. LoadJson has no asset
    // database.
    void Load(const std::string& file) {
        AssetDatabase assets{QUORREL_TEST_DATA};
        SceneLoader loader(assets);
        loader.Load(GetScene(), file);
    }
    void LoadJson(const std::string& json) {
        SceneLoader loader;
        loader.LoadFromString(GetScene(), json, "test.json");
    }
    void Step(double dt = 1.0 / 60.0) { engine_->Step(dt); }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    // A missing node or component fails the test without stopping it and returns null, so a caller
    // that uses the result at once will still crash after the failure is reported.
    template <class T>
    T* Get(const std::string& path) {
        Node* node = GetScene().Find(path);
        EXPECT_NE(node, nullptr) << path;
        T* c = node ? node->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return c;
    }
    Node* Find(const std::string& path) {
        Node* node = GetScene().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }

    // Declared first, so it is destroyed last and the time stays fixed for the whole life of the
    // engine.
    ScopedClock clock{DateTime(2026, 12, 24, 12, 0, 0, DateTimeKind::Utc)};
    engine::testing::TempDir temp{"quorrel_binding"};
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<InputInjector> inject;
};

}  // namespace bindingtest
