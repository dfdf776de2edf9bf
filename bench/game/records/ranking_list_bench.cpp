// The ranking list's first frame after a 100-row answer arrives: filling the rows (cloned from
// the template on the screen's first opening, reused later), laying them out and rendering the
// frame offscreen. The baseline is a frame of the same list already shown, measured in the
// same run; the goal for the first frame is under 20 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/records/rank_row_presenter.h"
#include "game/records/ranking_view.h"
#include "game/records/wr.h"
#include "tests/support/ranking_list_fixture.h"

namespace {

using namespace engine;

game::WR AroundMe() {
    game::WR wr;
    wr.Header = game::WRHeader{0, 480, 100, 1'767'225'600};
    for (int i = 0; i < 100; ++i)
        wr.Data.push_back({300000 - 37 * i, 0, 0, 0, i == 50 ? 1 : 0, "Player " + std::to_string(481 + i)});
    return wr;
}

struct ListScene {
    Engine engine;
    OffscreenRenderer renderer{1080, 1920};
    UiRenderer ui{renderer};
    game::RankingView* view = nullptr;

    ListScene() {
        Screen::SetSize(1080, 1920);
        Node* root = engine.GetScene().CreateRoot("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        const auto list = engine::testing::BuildRankingList(root, {1080, 1400}, {1080, 120});
        list.scroll->GetNode()->AddComponent<RectMask2D>();
        view = root->AddComponent<game::RankingView>();
        view->SetParts({list.rowTemplate, list.scroll, nullptr, nullptr, nullptr});
        Frame();
        view->SetLoading();
        Frame();
    }
    void Frame() {
        engine.Step(1.0 / 60);
        ui.RenderFrame(engine.GetScene());
    }
};

const game::WR kList = AroundMe();

void BM_FirstFrameOfTheList(benchmark::State& state) {
    const bool reused = state.range(0) != 0;
    std::unique_ptr<ListScene> scene;
    std::chrono::steady_clock::duration first{};
    if (reused) {
        scene = std::make_unique<ListScene>();
        scene->view->SetData(kList, 0, true);
        scene->Frame();
    }
    for (auto _ : state) {
        if (!reused) {
            state.PauseTiming();
            scene = std::make_unique<ListScene>();
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            scene->view->SetLoading();
            scene->Frame();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        scene->view->SetData(kList, 0, true);
        scene->Frame();
        first += std::chrono::steady_clock::now() - start;
    }
    // The baseline in the same run: frames of the list just shown.
    const auto start = std::chrono::steady_clock::now();
    constexpr int kSteady = 20;
    for (int i = 0; i < kSteady; ++i) scene->Frame();
    const double steady = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kSteady;
    const double per_first = std::chrono::duration<double>(first).count() / static_cast<double>(state.iterations());
    state.counters["first_ms"] = per_first * 1e3;
    state.counters["steady_ms"] = steady * 1e3;
    state.counters["first_vs_steady"] = steady > 0 ? per_first / steady : 0;
    state.SetLabel(reused ? "rows reused" : "first opening: rows cloned");
}
BENCHMARK(BM_FirstFrameOfTheList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Baseline: the next frame of a list already shown.
void BM_SteadyFrameOfTheList(benchmark::State& state) {
    ListScene scene;
    scene.view->SetData(kList, 0, true);
    scene.Frame();
    scene.Frame();
    for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_SteadyFrameOfTheList)->Unit(benchmark::kMillisecond);

}  // namespace
