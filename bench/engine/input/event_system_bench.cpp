// Cost of one frame of the UI event system with fingers dragging over a deep hierarchy. Each
// run also times the raycasts alone for the same pointer positions (the work the event system
// cannot avoid), so the reported ratio is the event system's own cost on top of hit testing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/input/event_handlers.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/raycaster.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Puts itself on the global raycaster list for exactly as long as it lives, so one benchmark run
// leaves nothing behind for the next. The node pointers in its cells belong to the engine's scene.
class GridRaycaster : public Raycaster {
  public:
    GridRaycaster() { Raycasters::Add(this); }
    ~GridRaycaster() override { Raycasters::Remove(this); }
    void Raycast(Vector2 p, std::vector<RaycastHit>& hits) override {
        // Tests all cells with no early exit, so a raycast costs the same wherever the finger is.
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i].rect.Contains(p)) hits.push_back({cells[i].node, 0, static_cast<int>(i)});
    }
    bool IsRaycasterActive() const override { return true; }
    struct Cell {
        Node* node;
        Rect rect;
    };
    std::vector<Cell> cells;
};

// Sits on each node of a cell's chain, so a finger that changes cell has a whole chain to leave
// and another to enter. The handlers only count, which keeps their own cost small.
class Hover : public Component, public IPointerEnterHandler, public IPointerExitHandler {
  public:
    void OnPointerEnter(PointerEventData&) override { ++count; }
    void OnPointerExit(PointerEventData&) override { ++count; }
    int count = 0;
};

// Sits on the root and is the only component here with press and drag handlers, while the cells
// that get hit lie eight levels below it.
class List : public Component,
             public IPointerDownHandler,
             public IBeginDragHandler,
             public IDragHandler,
             public IEndDragHandler {
  public:
    void OnPointerDown(PointerEventData&) override { ++count; }
    void OnBeginDrag(PointerEventData&) override { ++count; }
    void OnDrag(PointerEventData& d) override { moved += d.delta.x; }
    void OnEndDrag(PointerEventData&) override { ++count; }
    int count = 0;
    float moved = 0;
};

// 100 cells with a chain of 8 nodes each make 800 Hover nodes under the root.
constexpr int kColumns = 10, kRows = 10, kDepth = 8;
constexpr float kCell = 100;

// Args: fingers, whether each frame moves every finger to another cell (enter/exit chains).
void BM_EventSystemFrame(benchmark::State& state) {
    const int fingers = static_cast<int>(state.range(0));
    const bool crossCells = state.range(1) != 0;

    // Destruction runs in reverse order: the raycaster leaves the global list first, and the
    // engine, which owns the nodes its cells point to, goes last.
    Engine engine;
    EventSystem events(&engine);
    GridRaycaster ray;
    Node* root = engine.GetScene().CreateRoot("List");
    root->AddComponent<List>();
    for (int c = 0; c < kColumns * kRows; ++c) {
        Node* n = root;
        for (int d = 0; d < kDepth; ++d) {
            n = n->CreateChild("N" + std::to_string(d));
            n->AddComponent<Hover>();
        }
        // Only the deepest node of the chain is a target. Cell 37 is column 7, row 3, so its
        // square starts at 700, 300.
        ray.cells.push_back(
            {n, Rect((c % kColumns) * kCell, (c / kColumns) * kCell, kCell, kCell)});
    }

    // Each finger keeps to its own row, so there can be at most kRows of them. When crossing,
    // frame 1 is at x 150.1 in the second column and frame 2 at 50.2 in the first; otherwise x
    // stays between 50 and 51.6. Successive frames never share a position.
    auto position = [&](int finger, std::int64_t frame) {
        float step = crossCells ? kCell : 1.0f;
        float x = 50 + static_cast<float>(frame % 2) * step;
        return Vector2(x + 0.1f * static_cast<float>(frame % 7), 50 + kCell * finger);
    };
    // Input is global, so touches from an earlier run are dropped first. The presses are then
    // processed before the loop, which leaves only moves to be timed.
    Input::Clear();
    Input::BeginFrame();
    for (int f = 0; f < fingers; ++f) {
        InputEvent e;
        e.type = InputEventType::TouchDown;
        e.id = f;
        e.position = position(f, 0);
        Input::Apply(e);
    }
    events.Process();

    std::vector<RaycastHit> hits;
    double systemTotal = 0, baselineTotal = 0;
    std::int64_t frame = 1;
    for (auto _ : state) {
        Input::BeginFrame();
        for (int f = 0; f < fingers; ++f) {
            InputEvent e;
            e.type = InputEventType::TouchMove;
            e.id = f;
            e.position = position(f, frame);
            Input::Apply(e);
        }
        // Building the input stays outside both spans. The counters come from these clocks, while
        // the benchmark's own time covers the whole loop body.
        const auto t0 = Clock::now();
        for (const Touch& t : Input::Touches()) events.RaycastAll(t.position, hits);
        const auto t1 = Clock::now();
        events.Process();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(hits.data());
        baselineTotal += Seconds(t0, t1);
        systemTotal += Seconds(t1, t2);
        ++frame;
    }
    // frame starts at 1 because the presses used position 0, so frame - 1 is the number of timed
    // frames.
    state.counters["us_per_frame"] = systemTotal / static_cast<double>(frame - 1) * 1e6;
    state.counters["baseline_us"] = baselineTotal / static_cast<double>(frame - 1) * 1e6;
    state.counters["ratio"] = systemTotal / baselineTotal;
    Input::Clear();
}

}  // namespace

BENCHMARK(BM_EventSystemFrame)
    ->ArgNames({"fingers", "cross_cells"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({10, 0})
    ->Args({10, 1});
