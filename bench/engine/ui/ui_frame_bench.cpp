// One UI frame at 540 x 960 through the whole UI path: 1,000 images cut from one sprite sheet
// (tinted, a fifth of them rotated) and 300 short texts in ten panels, one of them masked, on a
// canvas scaled from 1080 x 1920. Drawn offscreen.
//
// The baseline, measured in the same run on the same renderer, replays the merged draws the UI
// path produced (same textures, vertices and clips) straight into the renderer: the ratio is
// what walking the canvas, checking caches and transforming vertices costs on top of drawing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/shapes.h"
#include "engine/scene/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"

namespace engine {
namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kPanels = 10, kImagesPerPanel = 100, kTextsPerPanel = 30;

// Records every merged draw that reaches the backend, to replay it as the baseline.
class RecordingRenderer : public OffscreenRenderer {
  public:
    using OffscreenRenderer::OffscreenRenderer;
    struct Draw {
        TextureId texture;
        std::optional<RectInt> clip;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    bool recording = false;
    std::vector<Draw> draws;

  protected:
    void BackendSetClip(const std::optional<RectInt>& clip) override {
        clip_ = clip;
        OffscreenRenderer::BackendSetClip(clip);
    }
    void BackendDraw(TextureId texture, std::span<const Vertex> vertices,
                     std::span<const int> indices) override {
        if (recording)
            draws.push_back({texture,
                             clip_,
                             {vertices.begin(), vertices.end()},
                             {indices.begin(), indices.end()}});
        OffscreenRenderer::BackendDraw(texture, vertices, indices);
    }

  private:
    std::optional<RectInt> clip_;
};

std::shared_ptr<ImageTexture> MakeSheet() {
    Image sheet(256, 256);
    const Image parts[4] = {Shapes::RoundedRectangle(128, 128, 24).image, Shapes::Circle(128),
                            Shapes::Ring(128, 12), Shapes::Star(128, 5, 0.45f)};
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                sheet.SetPixel((k % 2) * 128 + x, (k / 2) * 128 + y, parts[k].GetPixel(x, y));
    return std::make_shared<ImageTexture>(std::move(sheet));
}

struct UiScene {
    Engine engine;
    RecordingRenderer renderer{kWidth, kHeight};
    UiRenderer ui{renderer};
    std::vector<UiImage*> images;
    Node* content = nullptr;

    UiScene() {
        Screen::SetSize(kWidth, kHeight);
        Node* root = engine.GetScene().CreateRoot("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        content = root->CreateChild("Content");
        content->GetRectTransform()->SetSizeDelta({1080, 1920});

        auto sheet = MakeSheet();
        std::shared_ptr<Sprite> sprites[4];
        for (int k = 0; k < 4; ++k) {
            SpriteSettings s;
            s.rect = Rect((k % 2) * 128.0f, (k / 2) * 128.0f, 128, 128);
            sprites[k] = std::make_shared<Sprite>(sheet, s);
        }
        const char* words[] = {"Stage 12", "03'21\"45", "北海道", "Tokyo 東京", "Rank 7",
                               "★★☆",      "Coins 120", "Osaka",  "大阪府",     "Score 3412"};
        for (int p = 0; p < kPanels; ++p) {
            Node* panel = content->CreateChild("Panel");
            RectTransform* prt = panel->GetRectTransform();
            prt->SetSizeDelta({1040, 180});
            prt->SetAnchoredPosition({0, 870.0f - p * 192});
            if (p == 3) panel->AddComponent<RectMask2D>();
            for (int i = 0; i < kImagesPerPanel; ++i) {
                Node* n = panel->CreateChild("Image");
                RectTransform* rt = n->GetRectTransform();
                rt->SetSizeDelta({40, 40});
                rt->SetAnchoredPosition({-500.0f + (i % 25) * 41.0f, -60.0f + (i / 25) * 41.0f});
                if (i % 5 == 0) rt->SetLocalEulerAngles({0, 0, 30});
                auto* image = n->AddComponent<UiImage>();
                image->SetSprite(sprites[(i + p) % 4]);
                image->SetColor(Color((i % 7) / 7.0f, (i % 3) / 3.0f, 1, 1));
                images.push_back(image);
            }
            for (int t = 0; t < kTextsPerPanel; ++t) {
                Node* n = panel->CreateChild("Text");
                RectTransform* rt = n->GetRectTransform();
                rt->SetSizeDelta({200, 40});
                rt->SetAnchoredPosition({-420.0f + (t % 5) * 210.0f, -75.0f + (t / 5) * 30.0f});
                auto* text = n->AddComponent<Text>();
                text->SetText(words[(t + p) % 10]);
                text->SetFontSize(24);
                text->SetColor(Color::Black());
            }
        }
        // Warm up: textures uploaded, meshes built, glyphs rasterised.
        ui.RenderFrame(engine.GetScene());
        renderer.recording = true;
        ui.RenderFrame(engine.GetScene());
        renderer.recording = false;
    }

    // The same draws straight into the renderer.
    void Baseline() {
        renderer.BeginFrame(Color::Black());
        for (const auto& d : renderer.draws) {
            renderer.SetClipRect(d.clip);
            renderer.DrawGeometry(d.texture, d.vertices, d.indices);
        }
        renderer.Present();
    }
};

using Clock = std::chrono::steady_clock;

// Runs `frame` as the measured work and the baseline after it in every iteration.
template <class F>
void MeasureAgainstBaseline(benchmark::State& state, UiScene& scene, F&& frame) {
    double ui = 0, base = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frame();
        const auto t1 = Clock::now();
        scene.Baseline();
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        ui += a;
        base += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ui_ms"] = ui / n * 1e3;
    state.counters["renderer_only_ms"] = base / n * 1e3;
    state.counters["ratio"] = base > 0 ? ui / base : 0;
    state.counters["draws"] = scene.ui.LastFrameStats().drawCalls;
    state.counters["graphics"] = scene.ui.LastFrameStats().graphics;
}

// Nothing changes between frames: every mesh comes from its cache.
void BM_UiFrameSteady(benchmark::State& state) {
    UiScene scene;
    MeasureAgainstBaseline(state, scene, [&] { scene.ui.RenderFrame(scene.engine.GetScene()); });
}
BENCHMARK(BM_UiFrameSteady)->UseManualTime()->Unit(benchmark::kMillisecond);

// The content pans every frame: every world matrix is recomputed, no mesh is rebuilt.
void BM_UiFramePanning(benchmark::State& state) {
    UiScene scene;
    float x = 0;
    MeasureAgainstBaseline(state, scene, [&] {
        x = x > 20 ? 0 : x + 1;
        scene.content->GetRectTransform()->SetAnchoredPosition({x, 0});
        scene.ui.RenderFrame(scene.engine.GetScene());
    });
}
BENCHMARK(BM_UiFramePanning)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every image changes colour every frame: 1,000 meshes rebuilt per frame.
void BM_UiFrameRecolouring(benchmark::State& state) {
    UiScene scene;
    int frame = 0;
    MeasureAgainstBaseline(state, scene, [&] {
        ++frame;
        const float g = (frame % 2) ? 0.5f : 0.25f;
        for (UiImage* image : scene.images) image->SetColor(Color(1, g, 1, 1));
        scene.ui.RenderFrame(scene.engine.GetScene());
    });
}
BENCHMARK(BM_UiFrameRecolouring)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
