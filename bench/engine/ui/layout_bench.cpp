// Cost of the layout pass the UI renderer runs before every drawn frame, on a list of rows in a
// vertical group sized by a content size fitter (the ranking and menu lists).
//
// Each run times, in the same loop, a frame in which nothing changed (the change detection
// alone) and a frame in which one row's preferred height changed (a full rebuild of the list),
// so the reported ratio says how much of a rebuild an idle frame costs, whatever the machine's
// load. The rebuild is also reported per row.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element_component.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/vertical_layout_group.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

struct List {
    Engine engine;
    Node* content = nullptr;
    LayoutElement* first = nullptr;

    explicit List(int rows) {
        Node* root = engine.GetScene().CreateRoot("Screen");
        root->GetRectTransform()->SetSizeDelta({1080, 1920});
        content = root->CreateChild("Content");
        RectTransform* rt = content->GetRectTransform();
        rt->SetAnchorMin({0, 1});
        rt->SetAnchorMax({1, 1});
        rt->SetPivot({0.5f, 1});
        auto* group = content->AddComponent<VerticalLayoutGroup>();
        group->SetChildForceExpandHeight(false);
        group->SetSpacing(4);
        content->AddComponent<ContentSizeFitter>()->SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < rows; ++i) {
            // A row like the ranking's: a few cells in a horizontal band.
            Node* row = content->CreateChild("Row" + std::to_string(i));
            auto* e = row->AddComponent<LayoutElement>();
            e->SetPreferredHeight(96);
            if (i == 0) first = e;
            for (int c = 0; c < 4; ++c) row->CreateChild("Cell");
        }
        LayoutRebuilder::ProcessPending();
    }
};

void BM_ListLayout(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    List list(rows);
    double idle = 0, rebuild = 0;
    std::int64_t frames = 0;
    float height = 96;
    for (auto _ : state) {
        auto t0 = Clock::now();
        LayoutRebuilder::ProcessPending();
        auto t1 = Clock::now();
        height = height == 96 ? 97 : 96;
        list.first->SetPreferredHeight(height);
        LayoutRebuilder::ProcessPending();
        auto t2 = Clock::now();
        idle += Seconds(t0, t1);
        rebuild += Seconds(t1, t2);
        ++frames;
    }
    benchmark::DoNotOptimize(list.content->GetRectTransform()->Size());
    state.counters["idle_us"] = idle / frames * 1e6;
    state.counters["rebuild_us"] = rebuild / frames * 1e6;
    state.counters["rebuild_ns_per_row"] = rebuild / frames / rows * 1e9;
    state.counters["idle_over_rebuild"] = idle / rebuild;
}
BENCHMARK(BM_ListLayout)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
