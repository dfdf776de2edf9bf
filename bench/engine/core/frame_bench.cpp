// What one frame costs against what the scene holds: scenes of 1k, 5k, 20k and 40k nodes with the
// same 500 updating components (every other component idle), stepped in turn in the same run,
// against a scene of just those 500. A frame loop that walks only the components with work keeps
// every ratio near 1.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// A graphic or a label: state, no per-frame hook.
class IdleComponent : public Component {
  public:
    float value = 1;
};

class Updater : public Component {
  public:
    int updates = 0;

  protected:
    void Update() override { ++updates; }
};

constexpr int kUpdaters = 500;
constexpr int kGroupSize = 50;

// `nodes` nodes under one root in groups of 50, each with two idle components; `kUpdaters` of
// them, spread evenly, also update.
struct SteppedScene {
    explicit SteppedScene(int nodes) : engine(std::make_unique<Engine>()) {
        engine->SetFixedDeltaTime(1.0 / 60);
        Node* root = engine->GetScene().CreateRoot("Canvas");
        Node* group = nullptr;
        const int stride = nodes / kUpdaters;
        for (int i = 1; i < nodes; ++i) {
            if (!group || group->ChildCount() == kGroupSize) {
                group = root->CreateChild("Group");
                ++i;
            }
            Node* item = group->CreateChild("Item");
            item->AddComponent<IdleComponent>();
            item->AddComponent<IdleComponent>();
            if (i % stride == 0 && static_cast<int>(updaters.size()) < kUpdaters)
                updaters.push_back(item->AddComponent<Updater>());
        }
        // Fill up when rounding left some out (the smallest scenes).
        while (static_cast<int>(updaters.size()) < kUpdaters)
            updaters.push_back(root->CreateChild("Extra")->AddComponent<Updater>());
        engine->Step();  // Start runs once; measure ordinary frames
    }
    bool Ok() const {
        return static_cast<int>(updaters.size()) == kUpdaters && updaters.back()->updates == 1;
    }
    std::unique_ptr<Engine> engine;
    std::vector<Updater*> updaters;
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

const std::vector<int>& Sizes() {
    static const std::vector<int> sizes = {kUpdaters, 1000, 5000, 20000, 40000};
    return sizes;
}

// Steps every scene `framesInARow` frames at a time, in turn, and reports each scene's time per
// frame and the ratios between them.
void StepScenes(benchmark::State& state, int framesInARow) {
    std::vector<std::unique_ptr<SteppedScene>> scenes;
    for (int n : Sizes()) scenes.push_back(std::make_unique<SteppedScene>(n));
    for (const auto& s : scenes)
        if (!s->Ok()) {
            state.SkipWithError("the generated scene did not come out as expected");
            return;
        }
    std::vector<double> total(scenes.size(), 0.0);
    for (auto _ : state) {
        double all = 0;
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            Engine& engine = *scenes[i]->engine;
            auto t0 = std::chrono::steady_clock::now();
            for (int f = 0; f < framesInARow; ++f) engine.Step();
            const double s = Seconds(std::chrono::steady_clock::now() - t0);
            total[i] += s;
            all += s;
        }
        state.SetIterationTime(all);
    }
    const double frames = static_cast<double>(state.iterations()) * framesInARow;
    auto us = [&](std::size_t i) { return total[i] / frames * 1e6; };
    state.counters["us_500only"] = us(0);
    state.counters["us_1k"] = us(1);
    state.counters["us_5k"] = us(2);
    state.counters["us_20k"] = us(3);
    state.counters["us_40k"] = us(4);
    state.counters["x_5k_vs_1k"] = total[2] / total[1];
    state.counters["x_40k_vs_1k"] = total[4] / total[1];
    state.counters["x_20k_vs_500only"] = total[3] / total[0];
    state.counters["x_40k_vs_500only"] = total[4] / total[0];
}

// One scene's frames in a row, as the game runs them.
void BM_StepFixedUpdaters(benchmark::State& state) {
    StepScenes(state, 64);
}
BENCHMARK(BM_StepFixedUpdaters)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One frame of each scene in turn: every frame starts with the other scenes' memory in the
// caches, as after a frame's rendering. The members' scattered memory shows here.
void BM_StepFixedUpdatersCold(benchmark::State& state) {
    StepScenes(state, 1);
}
BENCHMARK(BM_StepFixedUpdatersCold)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
