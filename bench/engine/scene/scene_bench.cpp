// Scene data at scale: loading a generated 5,000-node file (against just parsing its JSON) and
// one frame of the loaded scene without a renderer (against an empty scene's frame), each pair
// measured in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_json.h"
#include "engine/scene/scene_loader.h"

namespace engine {
namespace {

// Stand-ins for the usual UI components: a few fields of each kind, references, an Update.
class BenchGraphic : public Component {
    ENGINE_COMPONENT(BenchGraphic)
    Color Tint = Color::White();
    bool Raycast = true;
    std::shared_ptr<Sprite> Icon;
    // The quoted keys are what links these members to the scene text: GenerateScene writes
    // "Color", "RaycastTarget" or "Sprite", not the member names. Renaming a key on one side alone
    // would leave the two out of step.
    void Reflect(Reflector& r) override {
        r.Field("Color", Tint);
        r.Field("RaycastTarget", Raycast);
        r.Field("Sprite", Icon);
    }
};

class BenchText : public Component {
    ENGINE_COMPONENT(BenchText)
    std::string Text;
    // The generated items set only Text on this component, so the size and colour keep the
    // defaults given here.
    int FontSize = 32;
    Color Tint = Color::Black();
    void Reflect(Reflector& r) override {
        r.Field("Text", Text);
        r.Field("FontSize", FontSize);
        r.Field("Color", Tint);
    }
};

class BenchButton : public Component {
    ENGINE_COMPONENT(BenchButton)
    Ref<BenchGraphic> Target;
    // Both references are written as strings in the scene: Target as ".:BenchGraphic", naming a
    // component type, and Screen as a node path such as "Canvas/Screen7".
    Ref<Node> Screen;
    float Scale = 1;
    // Left out of Reflect, so it is not scene data. It counts from zero, and BM_StepScene5000
    // reads it to prove that updates ran.
    int updates = 0;
    void Reflect(Reflector& r) override {
        r.Field("TargetGraphic", Target);
        r.Field("Screen", Screen);
        r.Field("PressedScale", Scale);
    }

  protected:
    // Kept to one increment, so that a step's time is mostly the engine's own work of reaching
    // each component.
    void Update() override { ++updates; }
};

// Runs on every SceneText call, so Register must accept a type that it already holds.
void RegisterBenchComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Register<BenchGraphic>();
    r.Register<BenchText>();
    r.Register<BenchButton>();
}

// BM_StepScene5000 checks the literals 5001 and 4500 (50 * 9 * 10 items), so they have to change
// together with these constants.
constexpr int kScreens = 50, kGroups = 9, kItems = 10;  // 1 + 50 + 450 + 4,500 = 5,001 nodes

// Builds the tree from the leaves up, moving each finished array into its parent so that no
// subtree is copied at that point.
std::string GenerateScene() {
    SceneJson screens = SceneJson::array();
    for (int s = 0; s < kScreens; ++s) {
        const std::string screen = "Screen" + std::to_string(s);
        SceneJson groups = SceneJson::array();
        for (int g = 0; g < kGroups; ++g) {
            SceneJson items = SceneJson::array();
            for (int i = 0; i < kItems; ++i) {
                items.push_back({
                    {"name", "Item" + std::to_string(i)},
                    {"rect", {{"AnchoredPosition", {i * 110, 0}}, {"SizeDelta", {100, 100}}}},
                    {"components",
                     {{{"type", "BenchGraphic"},
                       {"Color", "#FFCC00"},
                       {"Sprite", {{"shape", "roundedRect"}, {"size", {64, 64}}, {"radius", 16}}}},
                      {{"type", "BenchText"}, {"Text", "item " + std::to_string(i)}},
                      {{"type", "BenchButton"},
                       {"TargetGraphic", ".:BenchGraphic"},
                       {"Screen", "Canvas/" + screen},
                       {"PressedScale", 0.95}}}},
                });
            }
            // Groups carry a graphic but no button, so they add nodes to load without adding
            // updates. Group 2, for example, sits at y = -240.
            groups.push_back({{"name", "Group" + std::to_string(g)},
                              {"rect", {{"AnchoredPosition", {0, g * -120}}}},
                              {"components", {{{"type", "BenchGraphic"}, {"Color", "#00000033"}}}},
                              {"children", std::move(items)}});
        }
        screens.push_back({{"name", screen},
                           {"active", true},
                           {"rect", {{"AnchorMin", {0, 0}}, {"AnchorMax", {1, 1}}}},
                           {"children", std::move(groups)}});
    }
    SceneJson file = {{"nodes", {{{"name", "Canvas"}, {"children", std::move(screens)}}}}};
    // The leading comment line makes the text more than strict JSON, so a parser has to be told to
    // skip comments.
    return "// generated\n" + file.dump(1);
}

// Registers the components before handing out the text, so a caller can load it at once. The text
// is generated on the first call and reused afterwards.
const std::string& SceneText() {
    RegisterBenchComponents();
    static const std::string text = GenerateScene();
    return text;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_LoadScene5000(benchmark::State& state) {
    const std::string& text = SceneText();
    // The scene names no asset files, as its sprites are described by shape, so this directory
    // needs no particular content.
    AssetDatabase assets{std::filesystem::temp_directory_path()};
    SceneLoader loader(assets);
    double parse = 0, checked = 0, load = 0;
    std::int64_t rounds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // The last argument lets the parser ignore the comment line at the top; the one before it
        // makes errors throw.
        auto json = SceneJson::parse(text, nullptr, true, true);
        benchmark::DoNotOptimize(json);
        // The loader's own parse: depth bound and JSON paths for errors.
        auto tc = std::chrono::steady_clock::now();
        auto tracked = ParseSceneJson(text);
        benchmark::DoNotOptimize(tracked);
        auto t1 = std::chrono::steady_clock::now();
        checked += Seconds(t1 - tc);
        // Taken again so that the bookkeeping just above does not count as load time.
        t1 = std::chrono::steady_clock::now();
        // The loader receives the text, not the parsed value, so its time includes a parse of its
        // own. A load_vs_parse of 3 therefore means three plain parses' worth in total, not on top
        // of one.
        SceneContent content = loader.LoadDetachedFromString(text, "bench.json");
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(content);
        state.SetIterationTime(Seconds(t2 - t1));
        parse += Seconds(tc - t0);
        load += Seconds(t2 - t1);
        ++rounds;
        // All the time stamps are already taken; the pause keeps freeing these large trees out of
        // the library's own timers too.
        state.PauseTiming();
        content = {};
        json = {};
        tracked = {};
        state.ResumeTiming();
    }
    state.counters["load_ms"] = load / rounds * 1e3;
    state.counters["parse_ms"] = parse / rounds * 1e3;
    // Both sums cover the same rounds, so the ratio needs no division by their number.
    state.counters["load_vs_parse"] = load / parse;
    state.counters["checked_parse_vs_parse"] = checked / parse;
    state.counters["nodes"] = 1 + kScreens * (1 + kGroups * (1 + kItems));
}
// With manual time the reported figure is the load alone; otherwise the two comparison parses
// would be counted in it.
BENCHMARK(BM_LoadScene5000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Frames of the loaded scene (every node active: 4,500 updating components) and of an empty one,
// interleaved so that both see the same machine.
void BM_StepScene5000(benchmark::State& state) {
    Engine empty;
    // Both engines get the same step length, so the scene is the only difference between them.
    empty.SetFixedDeltaTime(1.0 / 60);
    Engine loaded;
    loaded.SetFixedDeltaTime(1.0 / 60);
    SceneLoader loader(AssetDatabase::Default());
    loader.LoadFromString(loaded.GetScene(), SceneText(), "bench.json",
                          std::filesystem::temp_directory_path());
    loaded.Step();  // Start runs once; measure ordinary frames
    empty.Step();
    const auto buttons = loaded.GetScene().GetComponentsInScene<BenchButton>();
    // Guards against timing a scene that loaded only in part, which would look fast. The size test
    // comes before back(), so an empty list is never dereferenced, and a count of 1 shows that the
    // single step above updated the last button once.
    if (loaded.GetScene().NodeCount() != 5001 || buttons.size() != 4500 ||
        buttons.back()->updates != 1) {
        state.SkipWithError("the generated scene did not load as expected");
        return;
    }
    double full = 0, base = 0;
    std::int64_t rounds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        empty.Step();
        auto t1 = std::chrono::steady_clock::now();
        loaded.Step();
        auto t2 = std::chrono::steady_clock::now();
        // Only the loaded step is reported as the iteration's time; the empty one goes into the
        // counters below.
        state.SetIterationTime(Seconds(t2 - t1));
        base += Seconds(t1 - t0);
        full += Seconds(t2 - t1);
        ++rounds;
    }
    state.counters["step_us"] = full / rounds * 1e6;
    state.counters["empty_step_us"] = base / rounds * 1e6;
    state.counters["step_vs_empty"] = full / base;
}
BENCHMARK(BM_StepScene5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
