// Cost of a frame of the pan-and-zoom view over a map of 2,000 pieces in a grid, with two
// fingers pinching or one finger panning, driven through the whole frame loop (input, UI event
// system with the graphic raycaster, LateUpdate). Each run alternates with the same gesture
// while the view is disabled, so the reported ratio and extra time are what the view adds.
// With images on the pieces that includes the transform work its moves cause (the next
// raycast recomputes every piece's world matrix after the content moved or zoomed); with
// plain rectangles it is the view's own arithmetic and the invalidation of the subtree.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "game/ui/scroll_rect_original.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kColumns = 40, kRows = 50;  // 2,000 pieces
constexpr int kFrames = 60;               // measured frames per phase
constexpr double kDt = 1.0 / 60;

struct Map {
    explicit Map(bool images) {
        Screen::SetSize(1080, 1920);
        Node* canvasNode = engine.GetScene().CreateRoot("Canvas");
        canvasNode->AddComponent<Canvas>()->UpdateRootRect();
        canvasNode->AddComponent<GraphicRaycaster>();
        Node* viewNode = canvasNode->CreateChild("View");
        viewNode->GetRectTransform()->SetSizeDelta({1080, 1920});
        viewNode->GetRectTransform()->SetPosition({540, 960, 0});
        viewNode->AddComponent<UiImage>();
        Node* contentNode = viewNode->CreateChild("Content");
        content = contentNode->GetRectTransform();
        content->SetSizeDelta({kColumns * 50.0f, kRows * 50.0f});
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                Node* piece = contentNode->CreateChild("Piece");
                RectTransform* rt = piece->GetRectTransform();
                rt->SetSizeDelta({40, 40});
                rt->SetAnchoredPosition({(c - kColumns / 2) * 50.0f, (r - kRows / 2) * 50.0f});
                if (images) piece->AddComponent<UiImage>();
            }
        view = viewNode->AddComponent<game::ScrollRectOriginal>();
        view->SetContent(content);
        view->SetPinchZoomEnable(true);
        engine.Step(kDt);
    }

    // One gesture: fingers down, each started dragging, kFrames measured frames, fingers up.
    // Returns the seconds of the measured frames.
    double Gesture(bool pinch) {
        std::vector<Vector2> at = {{400, 960}};
        if (pinch) at.push_back({700, 960});
        for (std::size_t i = 0; i < at.size(); ++i) in.TouchDown(static_cast<int>(i), at[i]);
        engine.Step(kDt);
        for (std::size_t i = 0; i < at.size(); ++i) {
            at[i].y += 20;
            in.TouchMove(static_cast<int>(i), at[i]);
            engine.Step(kDt);
        }
        auto start = Clock::now();
        for (int f = 0; f < kFrames; ++f) {
            // Apart for 15 frames, together for 15: the scale swings within its limits.
            float step = (f / 15) % 2 == 0 ? 4.0f : -4.0f;
            at[0].x -= step;
            in.TouchMove(0, at[0]);
            if (pinch) {
                at[1].x += step;
                in.TouchMove(1, at[1]);
            }
            engine.Step(kDt);
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        for (std::size_t i = 0; i < at.size(); ++i) in.TouchUp(static_cast<int>(i));
        engine.Step(kDt);
        return seconds;
    }

    Engine engine;
    InputSystem input{engine};
    InputInjector in{&input};
    RectTransform* content = nullptr;
    game::ScrollRectOriginal* view = nullptr;
};

// Args: two fingers pinching (1) or one finger panning (0); pieces with images (1) or plain
// rectangles (0).
void BM_ViewFrame(benchmark::State& state) {
    const bool pinch = state.range(0) != 0;
    const bool images = state.range(1) != 0;
    Time::ResetForTests();
    Input::ResetForTests();
    Map map(images);
    double withView = 0, without = 0;
    for (auto _ : state) {
        map.view->SetEnabled(true);
        withView += map.Gesture(pinch);
        map.view->SetEnabled(false);
        without += map.Gesture(pinch);
        // Back to the same start for every gesture.
        map.view->SetContentScale(1, false);
        map.view->SetContentCenter({0, 0});
        map.view->SetVelocity({});
    }
    double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["view_us_per_frame"] = withView / frames * 1e6;
    state.counters["base_us_per_frame"] = without / frames * 1e6;
    state.counters["view_extra_us"] = (withView - without) / frames * 1e6;
    state.counters["ratio"] = without > 0 ? withView / without : 0;
    state.SetLabel(std::string(pinch ? "pinch" : "pan") + (images ? ", images" : ", plain"));
}
BENCHMARK(BM_ViewFrame)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
