// The maps' cost: loading a map file, building its pieces with their sprites rasterised at the
// starting zoom (the map fitted to a 1080-unit-wide screen), re-rasterising at a deep zoom step,
// and the frames while re-rasterising runs on the worker, against frames with nothing to do.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/scene/asset_database.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/vector_image.h"
#include "game/puzzle/map_builder.h"
#include "game/puzzle/map_data.h"

namespace {

const std::string kAssets = std::string(QUORREL_SOURCE_DIR) + "/assets";
const char* kMaps[] = {"japan", "world", "us"};

void LoadMap(benchmark::State& state) {
    const std::string file = kAssets + "/maps/" + kMaps[state.range(0)] + "/map.json";
    std::size_t points = 0;
    for (auto _ : state) {
        game::MapData map = game::LoadMapData(file);
        points = 0;
        for (const auto& r : map.Regions) points += r.PointCount();
        benchmark::DoNotOptimize(map);
    }
    state.SetLabel(std::string(kMaps[state.range(0)]) + ", " + std::to_string(points) + " points");
}
BENCHMARK(LoadMap)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A screen canvas with the map's node: what a stage does at its start.
struct MapScene {
    engine::Engine engine;
    engine::Node* zoom = nullptr;
    game::MapBuilder* builder = nullptr;

    explicit MapScene(const char* name) {
        engine::Screen::SetSize(1080, 1920);
        engine::AssetDatabase::Default().SetRoot(kAssets);
        engine::Node* canvas = engine.GetScene().CreateRoot("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>();
        zoom = canvas->CreateChild("Zoom");
        engine::Node* map = zoom->CreateChild("Map");
        builder = map->AddComponent<game::MapBuilder>();
        builder->SetMapFile(std::string("maps/") + name + "/map.json");
    }
    // Fits the map's width to the screen, as the starting zoom does (sizes from the file's
    // head, which the benchmark does not count as a second load).
    void Build() {
        static const float widths[] = {445, 1984, 1023};
        for (int i = 0; i < 3; ++i)
            if (builder->MapFile() == std::string("maps/") + kMaps[i] + "/map.json") builder->SetScale(1060.0f / widths[i]);
        builder->Build();
    }
    void Zoom(float z) { zoom->GetTransform().SetLocalScale({z, z, 1}); }
};

void BuildMapAtStartingZoom(benchmark::State& state) {
    const char* name = kMaps[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto scene = std::make_unique<MapScene>(name);
            state.ResumeTiming();
            // Load, one piece per region, every base sprite rasterised.
            scene->Build();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetLabel(std::string(name) + ": load + pieces + rasterise");
}
BENCHMARK(BuildMapAtStartingZoom)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);

// The worker's job for one piece at a deep zoom step: the part of the shape near the screen.
void RerasteriseDeepStep(benchmark::State& state) {
    game::MapData map = game::LoadMapData(kAssets + "/maps/world/map.json");
    const game::MapRegion* russia = map.Find(643);
    std::vector<engine::VectorRing> rings;
    for (const auto& p : russia->Polygons)
        for (const auto& r : p.Rings) rings.push_back(r);
    engine::VectorShape shape(std::move(rings));
    const float density = 1060.0f / map.Size.x * std::exp2(static_cast<float>(state.range(0)) / 2);
    // One screen and a quarter each way, in shape units, over the east of Russia.
    const engine::Rect b = shape.Bounds();
    const engine::Rect area{b.x + b.width * 0.6f, b.y, std::min(b.width * 0.4f, 1620 / density),
                            std::min(b.height, 2880 / density)};
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto sprite = shape.RasterizeArea(area, density, engine::VectorStyle{});
        bytes = static_cast<std::size_t>(sprite->Size().x * sprite->Size().y * 4);
        benchmark::DoNotOptimize(sprite);
    }
    state.SetLabel("Russia at zoom x" + std::to_string(std::exp2(state.range(0) / 2.0)).substr(0, 4) +
                   ", " + std::to_string(bytes >> 10) + " KiB");
}
BENCHMARK(RerasteriseDeepStep)->Arg(2)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

// Frames of the built world map: first with nothing to re-rasterise (the baseline), then with
// the zoom crossing a step every frame, so the worker always has jobs in flight. The frame
// only submits work and swaps in finished sprites, so its time stays near the baseline.
void WorldFrames(benchmark::State& state) {
    MapScene scene("world");
    scene.Build();
    const bool zooming = state.range(0) == 1;
    scene.Zoom(2);
    for (int i = 0; i < 3; ++i) scene.engine.Step(1.0 / 60);
    engine::VectorRasterWorker::Instance().WaitIdle();
    scene.engine.Step(1.0 / 60);
    int frame = 0;
    double worst = 0;
    for (auto _ : state) {
        if (zooming) scene.Zoom(frame % 2 ? 2.0f : 3.0f);
        auto t0 = std::chrono::steady_clock::now();
        scene.engine.Step(1.0 / 60);
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        ++frame;
    }
    state.counters["worst_ms"] = worst;
    state.counters["jobs_pending"] = engine::VectorRasterWorker::Instance().Pending();
    state.SetLabel(zooming ? "zoom crossing a step every frame" : "baseline: no zoom change");
    engine::VectorRasterWorker::Instance().WaitIdle();
}
BENCHMARK(WorldFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
