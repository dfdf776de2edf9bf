// One frame of a scene holding 2,000 binders whose bindings do not change: a quarter each
// switch a node, enable an image, format a number into a text and move a slider (that one
// also listening to the slider). Binders act on change, so such a frame should cost about what
// the same scene costs without them.
//
// Baselines, stepped in the same run and interleaved with it: an empty scene, and the same
// values and widgets without binders. Counters: milliseconds per frame of each, the binders'
// own cost per frame, and the ratios.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/binding/binder_behaviour_enable.h"
#include "game/binding/binder_node_active.h"
#include "game/binding/binder_slider_int.h"
#include "game/binding/binder_text_formattable.h"
#include "game/binding/binding_int.h"

namespace {

constexpr int kBinders = 2000;
constexpr int kFramesPerSample = 50;

using Clock = std::chrono::steady_clock;

// Values and their widgets under one root; with `binders`, each pair joined by a binder.
void Build(engine::Engine& engine, bool binders) {
    engine::Node* root = engine.GetScene().CreateRoot("Screen");
    root->SetActive(false);
    for (int i = 0; i < kBinders; ++i) {
        engine::Node* node = root->CreateChild("Row" + std::to_string(i));
        auto* value = node->AddComponent<game::BindingInt>();
        value->SetValue(1);
        engine::Node* widget = node->CreateChild("Widget");
        switch (i % 4) {
            case 0: {
                if (!binders) break;
                auto* b = node->AddComponent<game::BinderNode_active>();
                b->SetBindingRef(value);
                b->SetTargetRef(widget);
                b->SetBindingToTarget(game::BindType::Continuous);
                break;
            }
            case 1: {
                auto* image = widget->AddComponent<engine::UiImage>();
                if (!binders) break;
                auto* b = node->AddComponent<game::BinderBehaviour_enable>();
                b->SetBindingRef(value);
                b->SetTargetRef(image);
                b->SetBindingToTarget(game::BindType::Continuous);
                break;
            }
            case 2: {
                auto* text = widget->AddComponent<engine::Text>();
                if (!binders) break;
                auto* b = node->AddComponent<game::BinderTextFormattable>();
                b->SetBindingRef(value);
                b->SetTargetRef(text);
                b->SetFormat("D3");
                b->SetBindingToTarget(game::BindType::Continuous);
                break;
            }
            default: {
                auto* slider = widget->AddComponent<engine::Slider>();
                slider->SetMaxValue(10);
                if (!binders) break;
                auto* b = node->AddComponent<game::BinderSliderInt>();
                b->SetBindingRef(value);
                b->SetTargetRef(slider);
                b->SetBindingToTarget(game::BindType::Continuous);
                b->SetTargetToBinding(game::BindType::Continuous);
                break;
            }
        }
    }
    root->SetActive(true);
    engine.Step(1.0 / 60);  // first frame: Start of everything
}

double Sample(engine::Engine& engine) {
    const auto start = Clock::now();
    for (int i = 0; i < kFramesPerSample; ++i) engine.Step(1.0 / 60);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
           kFramesPerSample;
}

void BM_FrameWith2000UnchangingBinders(benchmark::State& state) {
    engine::Engine empty;
    empty.Step(1.0 / 60);
    auto plain = std::make_unique<engine::Engine>();
    Build(*plain, false);
    auto bound = std::make_unique<engine::Engine>();
    Build(*bound, true);

    double emptyMs = 0, plainMs = 0, boundMs = 0;
    for (auto _ : state) {
        emptyMs += Sample(empty);
        plainMs += Sample(*plain);
        boundMs += Sample(*bound);
    }
    const double n = static_cast<double>(state.iterations());
    emptyMs /= n;
    plainMs /= n;
    boundMs /= n;
    state.counters["ms_frame_binders"] = boundMs;
    state.counters["ms_frame_no_binders"] = plainMs;
    state.counters["ms_frame_empty"] = emptyMs;
    state.counters["ms_binders_own"] = boundMs - plainMs;
    state.counters["x_no_binders"] = boundMs / plainMs;
    state.counters["x_empty"] = boundMs / emptyMs;
}
BENCHMARK(BM_FrameWith2000UnchangingBinders)->Unit(benchmark::kMillisecond);

}  // namespace
