#pragma once
// The game's own scene (assets/scene/main.json), loaded whole into a running engine with an
// in-memory preference store and no reachable ranking service; everything static it touches is
// reset when the run ends.

#include <memory>
#include <optional>
#include <string>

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
#include "tween/library.h"

namespace engine::testing {

class MainSceneRun {
  public:
    MainSceneRun() {
        Application::ResetForTests();
        Application::SetAssetDirectory(std::string(QUORREL_SOURCE_DIR) + "/assets");
        game::EncryptPlayerPrefs::SetStore(&prefs_);
        // Nothing of the run may reach a ranking service.
        game::App::SetRankingURLOverride(std::string("http://127.0.0.1:9/"));
    }
    ~MainSceneRun() {
        Unload();
        game::EncryptPlayerPrefs::SetStore(nullptr);
        game::App::SetRankingURLOverride(std::nullopt);
        game::RankingVelmora::ResetForTests();
        tween::Reset();
        game::LocalizeScript::ResetForTests();
        game::AudioExtension::SetDefaultSource(nullptr);
        Application::ResetForTests();
    }
    MainSceneRun(const MainSceneRun&) = delete;
    MainSceneRun& operator=(const MainSceneRun&) = delete;

    void Load() {
        SceneLoader loader;
        loader.Load(engine_.GetScene(), "scene/main.json");
    }
    // Destroys the scene's components now, e.g. before the input system they use goes.
    void Unload() { engine_.SetScene(std::make_unique<Scene>("Empty")); }
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine_.Step(1.0 / 60);
    }
    template <class T>
    T* Get(const std::string& path) {
        Node* node = engine_.GetScene().Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    void Go(game::SceneEnum screen, double seconds) {
        Get<game::Scene>("App")->Set(screen);
        Seconds(seconds);
    }
    Engine& GetEngine() { return engine_; }

  private:
    PreferenceStore prefs_;  // in memory
    Engine engine_;
};

}  // namespace engine::testing
