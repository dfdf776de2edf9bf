#pragma once
// A frame loop whose scene comes from scene data, and the process-wide settings that App
// changes put back afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/culture.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/scene_loader.h"
#include "game/localize/localize_script.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/records/ranking_velmora.h"
#include "game/util/audio_extension.h"
#include "test_presenter.h"
#include "tween/library.h"

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::ResetForTests();
        engine::Application::ResetForTests();
        engine::ComponentRegistry::Instance().Register<TestPresenter>();
        // App's first frame stores the ranking name and identifier: keep them off the disk.
        game::EncryptPlayerPrefs::SetStore(&prefs_);
        TestPresenter::Journal().clear();
        logWasEnabled_ = engine::Log::Enabled();
    }
    void TearDown() override {
        engine_.reset();
        game::EncryptPlayerPrefs::SetStore(nullptr);
        game::RankingVelmora::ResetForTests();
        tween::Reset();
        engine::Log::SetEnabled(logWasEnabled_);
        engine::Application::ResetForTests();
        game::LocalizeScript::ResetForTests();
        game::AudioExtension::SetDefaultSource(nullptr);
        TestPresenter::Journal().clear();
    }

    // Loads scene data into the running scene; its components wake in one batch.
    std::vector<engine::Node*> Load(std::string_view json) {
        engine::SceneLoader loader;
        return loader.LoadFromString(Scene(), json, "test.json");
    }
    template <class T>
    T* Get(const char* path) {
        engine::Node* node = Scene().Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    engine::Scene& Scene() { return engine_->GetScene(); }
    void Frame() { engine_->Step(1.0 / 60); }

    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
    bool logWasEnabled_ = true;
    engine::PreferenceStore prefs_;  // in memory
};
