// One UI-like frame at 540×960: 1,000 textured quads from a sprite sheet (tinted, a fifth of
// them rotated) and 300 short texts, in ten panels (so the texture switches between sprites and
// glyphs 20 times a frame, and one panel is clipped). Drawn offscreen, and compared with one
// backend call per DrawGeometry in the same run, offscreen and through SDL's renderer.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/offscreen_renderer.h"
#include "engine/render/sdl_window_renderer.h"
#include "engine/render/shapes.h"
#include "engine/render/text_layout.h"

namespace engine {
namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kPanels = 10, kQuadsPerPanel = 100, kTextsPerPanel = 30;

// The settings of every label in the benchmark scene.
TextSettings LabelSettings() {
    TextSettings s;
    s.font = Font::Default();
    s.fontSize = 18;
    s.size = {160, 30};
    s.alignment = TextAnchor::MiddleCenter;
    return s;
}

struct Quad {
    Vertex v[4];
};

struct Scene {
    Renderer& renderer;
    GlyphAtlas atlas{renderer};
    TextLayouter layouter{atlas};
    TextureId sheet = kWhiteTexture;
    std::vector<Quad> quads;
    struct Text {
        std::shared_ptr<const TextLayoutResult> layout;
        float x, y;
        Color color;
    };
    std::vector<Text> texts;
    std::vector<Vertex> scratch;
    std::vector<int> scratchIndices;

    explicit Scene(Renderer& target) : renderer(target) {
        // A 256×256 sheet of four generated sprites.
        Image sheetImage(256, 256);
        const Image parts[4] = {Shapes::RoundedRectangle(128, 128, 24).image, Shapes::Circle(128),
                                Shapes::Ring(128, 12), Shapes::Star(128, 5, 0.45f)};
        for (int k = 0; k < 4; ++k) {
            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 128; ++x) {
                    sheetImage.SetPixel((k % 2) * 128 + x, (k / 2) * 128 + y,
                                        parts[k].GetPixel(x, y));
                }
            }
        }
        sheet = renderer.CreateTexture(sheetImage);

        std::mt19937 rng(7);
        std::uniform_real_distribution<float> px(0, kWidth - 48), py(0, kHeight - 48), size(16, 48),
            tint(0.3f, 1.0f), angle(0, 6.2831853f);
        for (int i = 0; i < kPanels * kQuadsPerPanel; ++i) {
            const float s = size(rng), cx = px(rng) + s / 2, cy = py(rng) + s / 2;
            const int k = i % 4;
            const float u0 = (k % 2) * 0.5f, v0 = (k / 2) * 0.5f;
            const float a = i % 5 == 0 ? angle(rng) : 0.0f;  // every fifth one rotated
            const float c = std::cos(a) * s / 2, sn = std::sin(a) * s / 2;
            const Color col(tint(rng), tint(rng), tint(rng), 0.9f);
            const float corner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            const float uv[4][2] = {
                {u0, v0}, {u0 + 0.5f, v0}, {u0 + 0.5f, v0 + 0.5f}, {u0, v0 + 0.5f}};
            Quad q;
            for (int j = 0; j < 4; ++j) {
                const float x = corner[j][0], y = corner[j][1];
                q.v[j] = Vertex{cx + x * c - y * sn,
                                cy + x * sn + y * c,
                                col.r,
                                col.g,
                                col.b,
                                col.a,
                                uv[j][0],
                                uv[j][1]};
            }
            quads.push_back(q);
        }

        const TextSettings s = LabelSettings();
        const std::string samples[] = {"Stage 12",   "01'23\"45", "東京都", "Best 3",   "★★☆",
                                       "とうきょう", "Ranking",   "+120",   "Hokkaido", "設定"};
        for (int i = 0; i < kPanels * kTextsPerPanel; ++i) {
            const std::string text = samples[i % 10] + (i % 3 == 0 ? std::to_string(i) : "");
            texts.push_back(Text{layouter.Layout(text, s), px(rng), py(rng), Color(1, 1, 1, 1)});
        }
    }

    void DrawText(const Text& t) {
        // As a text component does each frame: glyph quads offset to its place, one call.
        const auto& glyphs = t.layout->glyphs;
        if (glyphs.empty()) return;
        scratch.clear();
        scratchIndices.clear();
        for (const GlyphQuad& g : glyphs) {
            const Color c = g.ColorOver(t.color);
            const int base = static_cast<int>(scratch.size());
            scratch.push_back({t.x + g.x0, t.y + g.y0, c.r, c.g, c.b, c.a, g.u0, g.v0});
            scratch.push_back({t.x + g.x1, t.y + g.y0, c.r, c.g, c.b, c.a, g.u1, g.v0});
            scratch.push_back({t.x + g.x1, t.y + g.y1, c.r, c.g, c.b, c.a, g.u1, g.v1});
            scratch.push_back({t.x + g.x0, t.y + g.y1, c.r, c.g, c.b, c.a, g.u0, g.v1});
            for (int k : {0, 1, 2, 0, 2, 3}) scratchIndices.push_back(base + k);
        }
        renderer.DrawGeometry(glyphs.front().texture, scratch, scratchIndices);
    }

    void Frame() {
        static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
        renderer.BeginFrame(Color(0.1f, 0.12f, 0.2f, 1));
        for (int p = 0; p < kPanels; ++p) {
            if (p == 3) renderer.SetClipRect(RectInt{40, 100, 460, 500});  // a masked list
            for (int i = 0; i < kQuadsPerPanel; ++i) {
                renderer.DrawGeometry(sheet, quads[p * kQuadsPerPanel + i].v, kIndices);
            }
            for (int i = 0; i < kTextsPerPanel; ++i) DrawText(texts[p * kTextsPerPanel + i]);
            if (p == 3) renderer.SetClipRect(std::nullopt);
        }
        renderer.Present();
    }
};

Scene& SharedScene() {
    static OffscreenRenderer renderer(kWidth, kHeight);
    static Scene scene(renderer);
    return scene;
}

// The same frame through SDL's renderer on a window of SDL's dummy video driver (its software
// renderer, so no display is needed): there each backend call costs far more, which is what
// merging saves on the window backend.
Scene* SdlScene() {
    static SDL_Window* window = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return static_cast<SDL_Window*>(nullptr);
        return SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    }();
    if (!window) return nullptr;
    static SdlWindowRenderer renderer(window, false);
    static Scene scene(renderer);
    return &scene;
}

void Compare(benchmark::State& state, Scene& scene) {
    using Clock = std::chrono::steady_clock;
    double batched = 0, unbatched = 0;
    for (auto _ : state) {
        scene.renderer.SetBatching(true);
        auto t0 = Clock::now();
        scene.Frame();
        auto t1 = Clock::now();
        scene.renderer.SetBatching(false);
        scene.Frame();
        auto t2 = Clock::now();
        batched += std::chrono::duration<double, std::milli>(t1 - t0).count();
        unbatched += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    scene.renderer.SetBatching(true);
    const double n = static_cast<double>(state.iterations());
    state.counters["batched_ms"] = batched / n;
    state.counters["unbatched_ms"] = unbatched / n;
    state.counters["unbatched_over_batched"] = unbatched / batched;
}

void BM_Frame(benchmark::State& state) {
    Scene& scene = SharedScene();
    scene.renderer.SetBatching(state.range(0) != 0);
    for (auto _ : state) scene.Frame();
    state.counters["backend_calls"] = scene.renderer.Stats().batches;
    state.counters["draw_calls"] = scene.renderer.Stats().geometryCalls;
    scene.renderer.SetBatching(true);
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(0)->ArgName("batched")->Unit(benchmark::kMillisecond);

// Both ways in alternation within one loop, so the ratio shares the machine's load.
void BM_BatchedVersusUnbatched(benchmark::State& state) {
    Compare(state, SharedScene());
}
BENCHMARK(BM_BatchedVersusUnbatched)->Unit(benchmark::kMillisecond);

void BM_SdlRendererBatchedVersusUnbatched(benchmark::State& state) {
    Scene* scene = SdlScene();
    if (!scene) {
        state.SkipWithError("no SDL dummy video driver");
        return;
    }
    Compare(state, *scene);
}
BENCHMARK(BM_SdlRendererBatchedVersusUnbatched)->Unit(benchmark::kMillisecond);

// Laying out the 300 texts again when nothing changed: cache lookups only.
void BM_CachedLayouts(benchmark::State& state) {
    Scene& scene = SharedScene();
    const TextSettings s = LabelSettings();
    const std::string text = "Stage 12";
    for (auto _ : state) {
        for (int i = 0; i < kPanels * kTextsPerPanel; ++i) {
            benchmark::DoNotOptimize(scene.layouter.Layout(text, s));
        }
    }
}
BENCHMARK(BM_CachedLayouts)->Unit(benchmark::kMicrosecond);

// The same 300 texts laid out from scratch (a cache miss each, glyphs already in the atlas):
// what a screen full of changed texts costs in one frame.
void BM_UncachedLayouts(benchmark::State& state) {
    Scene& scene = SharedScene();
    const TextSettings s = LabelSettings();
    std::vector<std::string> texts;
    for (int i = 0; i < kPanels * kTextsPerPanel; ++i) {
        texts.push_back((i % 2 ? "Stage " : "東京都 ") + std::to_string(i));
    }
    for (auto _ : state) {
        scene.layouter.ClearCache();
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(scene.layouter.Layout(text, s));
    }
}
BENCHMARK(BM_UncachedLayouts)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
