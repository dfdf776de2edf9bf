// Paging through every photo of the album: each load of the shipped JPEGs, with how many photo
// images are alive at the worst moment and their pixel bytes against one photo's bytes (the
// largest photo, measured in the same run). The album keeps one full-size photo at a time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/scene/sprite.h"
#include "game/album/photo_model.h"

namespace {

int PhotoCount() {
    int n = 0;
    while (std::filesystem::exists(game::PhotoModel::PhotoPath(n))) ++n;
    return n;
}

double PixelBytes(const engine::Sprite& s) {
    return static_cast<double>(s.TextureRect().width) * s.TextureRect().height * 4;
}

void BM_PageThroughAlbum(benchmark::State& state) {
    engine::Application::SetAssetDirectory(QUORREL_ASSET_DIR);
    const int count = PhotoCount();
    if (count < 2) {
        state.SkipWithError("no photos under assets/photo");
        return;
    }
    engine::Engine engine;
    auto* model = engine.GetScene().CreateRoot("Photo")->AddComponent<game::PhotoModel>();
    std::vector<std::weak_ptr<engine::Sprite>> seen;
    std::size_t peak_alive = 0;
    double peak_bytes = 0, largest = 0;
    for (auto _ : state) {
        for (int id = 0; id < count; ++id) {
            model->LoadPhoto(id, "photo");
            auto sprite = model->GetSprite();
            if (!sprite) continue;
            largest = std::max(largest, PixelBytes(*sprite));
            seen.push_back(sprite);
            sprite.reset();
            std::size_t alive = 0;
            double bytes = 0;
            for (const auto& w : seen)
                if (auto s = w.lock()) {
                    ++alive;
                    bytes += PixelBytes(*s);
                }
            peak_alive = std::max(peak_alive, alive);
            peak_bytes = std::max(peak_bytes, bytes);
            seen.erase(std::remove_if(seen.begin(), seen.end(), [](auto& w) { return w.expired(); }),
                       seen.end());
        }
        model->ReleaseTextureAndSprite();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["photos"] = count;
    state.counters["peak_photos_alive"] = static_cast<double>(peak_alive);
    state.counters["peak_MB"] = peak_bytes / 1e6;
    state.counters["peak_vs_one_photo"] = largest > 0 ? peak_bytes / largest : 0;
}
BENCHMARK(BM_PageThroughAlbum)->Unit(benchmark::kMillisecond);

}  // namespace
