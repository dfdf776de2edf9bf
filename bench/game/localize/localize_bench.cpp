// Cost of a language switch over a scene, and of setting a bindable int, each against a plain
// loop doing the same visible work in the same run (x_baseline = measured / baseline).
//
// A switch finds the elements by walking the scene, so its cost grows with the scene's node
// count, not only with the elements; it runs only when the language changes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/binding/binding_int.h"
#include "game/localize/localize_script.h"
#include "rx/composite_disposable.h"
#include "rx/reactive_property.h"

namespace {

using Clock = std::chrono::steady_clock;

double Nanoseconds(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

// `elements` localized elements ("en", "ja", "_deco") among `plainNodes` other nodes.
struct LocalizedScene {
    LocalizedScene(int elements, int plainNodes) {
        engine::Scene& scene = engine.GetScene();
        engine::Node* plain = scene.CreateRoot("Plain");
        for (int i = 0; i < plainNodes; ++i) plain->CreateChild("n")->CreateChild("m");
        engine::Node* canvas = scene.CreateRoot("Canvas");
        for (int i = 0; i < elements; ++i) {
            engine::Node* e = canvas->CreateChild("Element");
            for (const char* name : {"en", "ja", "_deco"}) children.push_back(e->CreateChild(name));
            e->AddComponent<game::LocalizeScript>();
        }
    }
    engine::Engine engine;
    std::vector<engine::Node*> children;
};

void LanguageSwitch(benchmark::State& state) {
    game::LocalizeScript::ResetForTests();
    LocalizedScene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double baseline = 0, measured = 0;
    bool ja = false;
    for (auto _ : state) {
        ja = !ja;
        const std::string code = ja ? "ja" : "en";
        // Baseline: the same child switches from a list collected beforehand.
        auto start = Clock::now();
        for (engine::Node* child : s.children) {
            if (child->Name().front() == '_') continue;
            const bool match = child->Name() == code;
            if (child->ActiveSelf() != match) child->SetActive(match);
        }
        baseline += Nanoseconds(Clock::now() - start);
        // Put them back so the measured switch does the same work.
        for (engine::Node* child : s.children)
            if (child->Name() == code) child->SetActive(false);
        for (engine::Node* child : s.children)
            if (child->Name() == (ja ? "en" : "ja")) child->SetActive(true);

        start = Clock::now();
        game::LocalizeScript::SetLanguageCode(code);
        measured += Nanoseconds(Clock::now() - start);
    }
    state.counters["us_per_switch"] = measured / 1000 / static_cast<double>(state.iterations());
    state.counters["x_baseline"] = measured / baseline;
    game::LocalizeScript::ResetForTests();
}
BENCHMARK(LanguageSwitch)->Args({200, 0})->Args({200, 2000})->Args({1000, 5000});

constexpr int kSets = 100'000;

void BindingIntSet(benchmark::State& state) {
    engine::Engine engine;
    auto* binding = engine.GetScene().CreateRoot("B")->AddComponent<game::BindingInt>();
    binding->SetMin(0);
    binding->SetMax(kSets);
    rx::ReactiveProperty<int> plain(0);
    std::int64_t sink = 0;
    rx::CompositeDisposable d;
    d.Add(binding->AsObservable().Subscribe([&](const int& v) { sink += v; }));
    d.Add(plain.Subscribe([&](const int& v) { sink += v; }));
    game::BindingIntBase* base = binding;  // as consumers hold it
    double baseline = 0, measured = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 1; i <= kSets; ++i) plain.SetValue(i);
        baseline += Nanoseconds(Clock::now() - start);
        plain.SetValue(0);
        start = Clock::now();
        for (int i = 1; i <= kSets; ++i) base->SetValue(i);
        measured += Nanoseconds(Clock::now() - start);
        base->SetValue(0);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["ns_per_set"] = measured / kSets / static_cast<double>(state.iterations());
    state.counters["x_baseline"] = measured / baseline;
}
BENCHMARK(BindingIntSet);

}  // namespace
