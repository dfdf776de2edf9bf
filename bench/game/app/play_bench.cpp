// The game's scene, headless: start-up to the interactive title, and a stage's set-up (the
// menu's tap to the count-down's first frame) for the smallest region and for all of Japan,
// reported against the smallest as the baseline.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/ads_sdk.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_loader.h"
#include "game/app/menu_presenter.h"
#include "game/app/scene.h"
#include "game/puzzle/game_presenter.h"
#include "game/puzzle/stage_script.h"
#include "game/util/engine_extension.h"
#include "rx/main_thread_scheduler.h"
#include "tests/support/game_globals.h"
#include "tween/library.h"

namespace {

template <class T>
T* Find() {
    for (T* c : game::EngineExtension::GetComponentsInScene<T>()) return c;
    return nullptr;
}

struct Game {
    Game() {
        engine::testing::ResetGameGlobals("/tmp/quorrel-play-bench");
        engine.SetFixedDeltaTime(1.0 / 60.0);
        engine::SceneLoader loader;
        loader.Load(engine.GetScene(), "scene/main.json");
    }
    // Frames until the title is the current screen.
    void UntilTitle() {
        auto* scene = Find<game::Scene>();
        for (int i = 0; i < 10 && (!scene || scene->Current() != game::SceneEnum::Title); ++i) {
            engine.Step();
            scene = Find<game::Scene>();
        }
    }
    engine::Engine engine;
};

void BM_StartUpToTitle(benchmark::State& state) {
    for (auto _ : state) {
        Game game;
        game.UntilTitle();
    }
}
BENCHMARK(BM_StartUpToTitle)->Unit(benchmark::kMillisecond);

// Mean set-up of the region stage in this run: the baseline of the all-Japan ratio.
double regionSetUpMs = 0;

// Menu selection to the first frame of the count-down; returns the mean milliseconds.
double StageSetUp(benchmark::State& state, const char* stageName) {
    Game game;
    game.UntilTitle();
    auto* scene = Find<game::Scene>();
    auto* menu = Find<game::MenuPresenter>();
    game::StageScript* stage = nullptr;
    for (auto* s : game::EngineExtension::GetComponentsInScene<game::StageScript>())
        if (s->StageName() == stageName) stage = s;
    if (!scene || !menu || !stage) {
        state.SkipWithError("the game's scene lacks the menu or the stage");
        return 0;
    }
    scene->Set(game::SceneEnum::Menu);
    for (int i = 0; i < 30; ++i) game.engine.Step();
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        menu->SetSelectedStage(stage);
        scene->Set(game::SceneEnum::Game);
        game.engine.Step();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        scene->Set(game::SceneEnum::GameReset);
        game.engine.Step();
        scene->Set(game::SceneEnum::Menu);
        for (int i = 0; i < 30; ++i) game.engine.Step();
        state.ResumeTiming();
    }
    return state.iterations() ? totalMs / static_cast<double>(state.iterations()) : 0;
}
void BM_StageSetUp_Region(benchmark::State& state) { regionSetUpMs = StageSetUp(state, "HokkaidoTohoku"); }
void BM_StageSetUp_AllJapan(benchmark::State& state) {
    const double ms = StageSetUp(state, "Japan");
    if (regionSetUpMs > 0) state.counters["x_region"] = ms / regionSetUpMs;
}
BENCHMARK(BM_StageSetUp_Region)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageSetUp_AllJapan)->Unit(benchmark::kMillisecond);

}  // namespace
