// Frame times of whole autoplayed stages, headless with the offscreen rasteriser at 540 × 960:
// every frame from the count-down's end to the finish is timed on its own (input, update,
// layout, drawing). The baseline, measured in the same run, is a frame of the title screen
// drawn in full (without keeping the previous frame).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/audio/audio_source_component.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_renderer.h"
#include "game/app/scene.h"
#include "game/puzzle/game_presenter.h"
#include "game/util/engine_extension.h"
#include "tests/support/game_globals.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class T>
T* Find() {
    for (T* c : game::EngineExtension::GetComponentsInScene<T>()) return c;
    return nullptr;
}

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The executable's headless set-up: fixed steps, offscreen drawing, no sound.
struct HeadlessGame {
    HeadlessGame()
        : renderer(540, 960),
          audio(std::make_unique<engine::NullAudioBackend>()) {
        // A first play each time: saved progress would change what the menu and stage show.
        const std::filesystem::path data = "/tmp/quorrel-play-frames-bench";
        std::filesystem::remove_all(data);
        engine::testing::ResetGameGlobals(data);
        engine::Application::SetRecordUrls(true);
        engine::AudioSource::SetSystem(&audio);
        engine.SetFixedDeltaTime(1.0 / 60.0);
        input = std::make_unique<engine::InputSystem>(engine, true);
        // Hooks run in the order they were added: these two bracket the UI renderer's.
        engine.AddPhaseHook(engine::FramePhase::Render, [this] { renderStart = Clock::now(); });
        ui = std::make_unique<engine::UiRenderer>(engine, renderer);
        engine.AddPhaseHook(engine::FramePhase::Render, [this] { renderMs = Ms(renderStart); });
        engine::SceneLoader loader;
        loader.Load(engine.GetScene(), "scene/main.json");
    }
    ~HeadlessGame() {
        engine::AudioSource::SetSystem(nullptr);
        engine.SetScene(std::make_unique<engine::Scene>("Empty"));
    }
    engine::Engine engine;
    engine::OffscreenRenderer renderer;
    engine::AudioSystem audio;
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::UiRenderer> ui;
    Clock::time_point renderStart;
    double renderMs = 0;
};

struct Figures {
    double median = 0, p95 = 0, max = 0;
    std::size_t frames = 0;
};

Figures Summarise(std::vector<double> ms) {
    Figures f;
    if (ms.empty()) return f;
    std::sort(ms.begin(), ms.end());
    f.frames = ms.size();
    f.median = ms[ms.size() / 2];
    f.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    f.max = ms.back();
    return f;
}

// A frame of the settled title, drawn in full each time.
double titleMedianMs = 0;

void BM_TitleFrame(benchmark::State& state) {
    HeadlessGame game;
    auto* scene = Find<game::Scene>();
    for (int i = 0; i < 120 && !(scene && scene->Current() == game::SceneEnum::Title); ++i) {
        game.engine.Step();
        scene = Find<game::Scene>();
    }
    for (int i = 0; i < 60; ++i) game.engine.Step();
    // Drawn in full: an unchanged frame would cost next to nothing.
    game.renderer.SetKeepFrames(false);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = Clock::now();
        game.ui->RenderFrame(game.engine.GetScene());
        ms.push_back(Ms(start));
    }
    titleMedianMs = Summarise(ms).median;
    state.counters["median_ms"] = titleMedianMs;
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

// Plays `stage` from the title to the result; reports the play's frames.
void PlayStage(benchmark::State& state, const char* stage) {
    std::vector<double> play, render;
    for (auto _ : state) {
        HeadlessGame game;
        quorrel::AutoPlayer player(game.engine, *game.input, stage, [](const std::string&) {});
        game::GamePresenter* presenter = nullptr;
        while (!game.engine.QuitRequested()) {
            if (!presenter) presenter = Find<game::GamePresenter>();
            const bool playing = presenter && presenter->State() == game::GameState::Game;
            const auto start = Clock::now();
            game.engine.Step();
            if (playing) play.push_back(Ms(start));
            if (playing) render.push_back(game.renderMs);
            game.renderMs = 0;
        }
        if (player.Status() != 0 || !player.Done()) {
            state.SkipWithError("the autoplayed stage did not reach the result");
            return;
        }
    }
    const Figures f = Summarise(play);
    state.counters["frames"] = static_cast<double>(f.frames);
    state.counters["median_ms"] = f.median;
    state.counters["p95_ms"] = f.p95;
    state.counters["max_ms"] = f.max;
    // The drawing alone (the UI renderer's part of the frame).
    state.counters["draw_median_ms"] = Summarise(render).median;
    if (titleMedianMs > 0) state.counters["x_title"] = f.median / titleMedianMs;
}

void BM_PlayFrames_HokkaidoTohoku(benchmark::State& state) { PlayStage(state, "HokkaidoTohoku"); }
void BM_PlayFrames_Japan(benchmark::State& state) { PlayStage(state, "Japan"); }
BENCHMARK(BM_PlayFrames_HokkaidoTohoku)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_PlayFrames_Japan)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
