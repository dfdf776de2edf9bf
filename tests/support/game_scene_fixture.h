#pragma once
// The game's own scene (assets/scene/main.json) loaded into a frame loop, with preferences in
// memory, ranking files in a throw-away folder, a fresh ad network and no ranking service in
// reach; the process-wide settings that the scene changes are put back afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/scene_loader.h"
#include "game/app/app.h"
#include "game/app/scene.h"
#include "game/localize/localize_script.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/records/ranking_velmora.h"
#include "game/util/audio_extension.h"
#include "tests/support/ads_fixture.h"
#include "tests/support/temp_dir.h"
#include "tween/library.h"

namespace engine::testing {

class GameSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Application::ResetForTests();
        engine::Application::SetAssetDirectory(std::string(QUORREL_SOURCE_DIR) + "/assets");
        // The stages read and write their ranking files here, never in the user's data.
        engine::Application::SetDataDirectory(data_.Path());
        game::EncryptPlayerPrefs::SetStore(&prefs_);
        game::App::SetRankingURLOverride(std::string("http://127.0.0.1:9/"));
        engine::SceneLoader loader;
        loader.Load(engine_.GetScene(), "scene/main.json");
    }
    void TearDown() override {
        engine_.SetScene(std::make_unique<engine::Scene>("Empty"));
        game::EncryptPlayerPrefs::SetStore(nullptr);
        game::App::SetRankingURLOverride(std::nullopt);
        game::RankingVelmora::ResetForTests();
        tween::Reset();
        game::LocalizeScript::ResetForTests();
        game::AudioExtension::SetDefaultSource(nullptr);
        engine::Application::ResetForTests();
    }
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine_.Step(1.0 / 60);
    }
    template <class T>
    T* Get(std::string_view path) {
        engine::Node* node = engine_.GetScene().Find(std::string(path));
        return node ? node->GetComponent<T>() : nullptr;
    }
    void Go(game::SceneEnum screen, double seconds) {
        Get<game::Scene>("App")->Set(screen);
        Seconds(seconds);
    }

    TempDir data_{"quorrel-game-scene"};
    FreshAdNetwork network_;
    engine::PreferenceStore prefs_;  // in memory
    engine::Engine engine_;
};

}  // namespace engine::testing
