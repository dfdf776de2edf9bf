// Costs on a map of 250 regions (the fixture play screen with 243 generated regions in a grid,
// each with front and back images and localized names) and a tray of 250 pieces, driven through
// the whole frame loop without rendering: input, UI event system, Update, tweens, LateUpdate.
// Frame benchmarks alternate, in the same run, with the same number of frames in which nothing
// is touched, and report the ratio to that baseline and the time added per frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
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
#include "engine/scene/scene_loader.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/localize/localize_script.h"
#include "game/puzzle/drag_piece.h"
#include "game/puzzle/map_presenter.h"
#include "game/puzzle/stock_presenter.h"
#include "rx/main_thread_scheduler.h"
#include "tween/library.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRegions = 250;
constexpr int kFrames = 60;
constexpr double kDt = 1.0 / 60;

struct Screen250 {
    Screen250() {
        Time::ResetForTests();
        Input::ResetForTests();
        rx::MainThreadScheduler::Instance().Reset();
        tween::Reset();
        Screen::SetSize(1080, 1920);
        SceneLoader loader;
        loader.Load(engine.GetScene(), QUORREL_PUZZLE_DATA "/play_scene.json");
        Node* canvas = engine.GetScene().Roots().front();
        map = canvas->Find("MapArea/View/Content/Map")->GetComponent<game::MapPresenter>();
        stock = canvas->Find("Stock")->GetComponent<game::StockPresenter>();
        drag = canvas->Find("DragLayer/Drag")->GetComponent<game::DragPiece>();
        Generate(kRegions - static_cast<int>(map->PieceRoot()->ChildCount()));
        map->Reset(true, true, false, false);
        map->SetColor(false);
        stock->Initialize();
        drag->Initialize();
        // The game flow's part: a pick starts a drag.
        stock->OnSelectedPiece().Subscribe([this](game::StockPiecePresenter* p) {
            if (!p) return;
            p->Hide();
            drag->Show(p);
        });
        stock->SetPieces(map->GetEnabledPieces(), true, false, 0.5f, 24);
        stock->Show(true, true);
        engine.Step(kDt);
        engine.Step(kDt);
    }

    // Regions of 40 x 40 in a grid over the lower half of the map, each as the map builder
    // makes them: images per side behind setters, localized main and sub names.
    void Generate(int count) {
        Node* pieces = map->PieceRoot();
        Node* names = map->NameMainRoot();
        Node* subs = map->NameSubRoot();
        auto sprite = Sprite::Generate({SpriteShape::Kind::RoundedRect, {40, 40}});
        auto localized = [](Node* parent, const std::string& name, Vector2 at, const std::string& text) {
            Node* node = parent->CreateChild(name);
            node->GetRectTransform()->SetAnchoredPosition(at);
            node->GetRectTransform()->SetSizeDelta({120, 30});
            auto* script = node->AddComponent<game::LocalizeScript>();
            Node* en = node->CreateChild("en");
            auto* label = en->AddComponent<Text>();
            label->SetText(text);
            label->SetRaycastTarget(false);
            return script;
        };
        for (int i = 0; i < count; ++i) {
            const int id = 100 + i;
            const Vector2 at{-480.0f + 44.0f * static_cast<float>(i % 22), -20.0f - 44.0f * static_cast<float>(i / 22)};
            Node* node = pieces->CreateChild(std::to_string(id));
            node->GetRectTransform()->SetSizeDelta({0, 0});
            auto* piece = node->AddComponent<game::MapPiecePresenter>();
            piece->SetMap(map);
            piece->SetLayers(0, 0);
            for (bool back : {false, true}) {
                Node* image = node->CreateChild(back ? "Back" : "Front");
                image->GetRectTransform()->SetAnchoredPosition(at);
                image->GetRectTransform()->SetSizeDelta({40, 40});
                auto* graphic = image->AddComponent<UiImage>();
                graphic->SetSprite(sprite);
                graphic->SetRaycastTarget(false);
                auto* setter = image->AddComponent<game::SetterImage>();
                setter->SetSprites({sprite, sprite});
                piece->GetPieceImages(back).push_back(setter);
            }
            piece->SetNames(localized(names, std::to_string(id) + "F", at, "Region " + std::to_string(id)),
                            localized(names, std::to_string(id) + "B", at, "Region " + std::to_string(id)),
                            localized(subs, std::to_string(id), at, "Sub"));
        }
    }

    double Idle() {
        const auto start = Clock::now();
        for (int f = 0; f < kFrames; ++f) engine.Step(kDt);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    Engine engine;
    InputSystem input{engine};
    InputInjector in{&input};
    game::MapPresenter* map = nullptr;
    game::StockPresenter* stock = nullptr;
    game::DragPiece* drag = nullptr;
};

void Report(benchmark::State& state, double measured, double base) {
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["us_per_frame"] = measured / frames * 1e6;
    state.counters["base_us_per_frame"] = base / frames * 1e6;
    state.counters["extra_us"] = (measured - base) / frames * 1e6;
    state.counters["ratio"] = base > 0 ? measured / base : 0;
}

// A tap's query: the piece at a point, walking from the selected one (contains, no limit), and
// a nearest-centre query within 100 units (no containment).
void BM_GetNearestPiece(benchmark::State& state) {
    Screen250 s;
    const bool contains = state.range(0) != 0;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-500, 500), y(-500, 500);
    std::vector<Vector2> points(1024);
    for (Vector2& p : points) p = {x(random), y(random)};
    game::MapPiecePresenter* selected = nullptr;
    std::size_t i = 0;
    for (auto _ : state) {
        game::MapPiecePresenter* found =
            s.map->GetNearestPiece(points[i++ % points.size()], selected, contains, contains ? 0 : 10000);
        if (found) selected = found;
        benchmark::DoNotOptimize(found);
    }
    state.counters["pieces"] = static_cast<double>(s.map->Pieces().size());
    state.SetLabel(contains ? "contains, walking from the selection" : "nearest centre within 100");
}
BENCHMARK(BM_GetNearestPiece)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One frame of a finger carrying a lifted piece over the map (the judgement runs at the
// release, outside the measured frames), against idle frames.
void BM_DragFrame(benchmark::State& state) {
    Screen250 s;
    double measured = 0, base = 0;
    for (auto _ : state) {
        game::StockPiecePresenter* piece = s.stock->Pieces()[1].Get();
        Vector2 at = piece->GetTransform()->Position().XY();
        s.in.TouchDown(0, at);
        s.engine.Step(kDt);
        at.y += 100;
        s.in.TouchMove(0, at);
        s.engine.Step(kDt);
        const auto start = Clock::now();
        for (int f = 0; f < kFrames; ++f) {
            at = {200.0f + 10.0f * static_cast<float>(f), 800.0f + 8.0f * static_cast<float>(f)};
            s.in.TouchMove(0, at);
            s.engine.Step(kDt);
        }
        measured += std::chrono::duration<double>(Clock::now() - start).count();
        s.in.TouchUp(0);  // a wrong drop: back to the tray
        for (int f = 0; f < 40; ++f) s.engine.Step(kDt);
        base += s.Idle();
    }
    Report(state, measured, base);
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);

// One frame of a flick of the 250-piece tray: a fast swipe, then the coasting, with the
// tray's hider on (1) or off (0), against idle frames.
void BM_StockFlickFrame(benchmark::State& state) {
    Screen250 s;
    const bool hider = state.range(0) != 0;
    if (!hider) {
        game::ScrollRectHideAuto* hide = s.stock->ScrollView()->GetComponent<game::ScrollRectHideAuto>();
        hide->ClearTarget();
        hide->SetEnabled(false);
    }
    game::ScrollRectOptimized* view = s.stock->ScrollView();
    view->SetInertia(true);
    view->SetScrollSensitivity(60);  // content units per second per unit moved over three frames
    double measured = 0, base = 0;
    bool left = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        const float from = left ? 900.0f : 180.0f, step = left ? -60.0f : 60.0f;
        // Start on the tray's background strip under the pieces: a scroll, not a pick.
        s.in.TouchDown(0, {from, 8});
        s.engine.Step(kDt);
        for (int f = 1; f <= 8; ++f) {
            s.in.TouchMove(0, {from + step * static_cast<float>(f), 8});
            s.engine.Step(kDt);
        }
        s.in.TouchUp(0);
        for (int f = 9; f < kFrames; ++f) s.engine.Step(kDt);
        measured += std::chrono::duration<double>(Clock::now() - start).count();
        left = !left;
        view->StopMovement();  // the baseline frames do not coast
        for (int f = 0; f < 10; ++f) s.engine.Step(kDt);
        base += s.Idle();
    }
    Report(state, measured, base);
    state.counters["position"] = view->HorizontalNormalizedPosition();
    state.SetLabel(hider ? "hider on" : "hider off");
}
BENCHMARK(BM_StockFlickFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
