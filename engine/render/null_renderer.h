#pragma once
// A renderer that draws nothing: texture sizes, targets and handles behave as in the real ones,
// and every merged draw of the current frame is recorded for tests to inspect.

#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class NullRenderer : public Renderer {
  public:
    struct Draw {
        TextureId texture = kWhiteTexture;
        TextureId target = kScreenTarget;
        std::optional<RectInt> clip;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };

    explicit NullRenderer(int width = 1080, int height = 1920);

    Vector2Int ScreenSize() const override { return screen_; }
    void SetScreenSize(Vector2Int size) { screen_ = size; }

    // Merged draws since BeginFrame, in order. ReadPixels gives transparent pixels.
    const std::vector<Draw>& Draws() const { return draws_; }
    int Presents() const { return presents_; }

  protected:
    void BackendCreateTexture(TextureId, int, int, bool) override {}
    void BackendUpdateTexture(TextureId, RectInt, const std::uint8_t*, int) override {}
    void BackendDestroyTexture(TextureId) override {}
    void BackendSetTarget(TextureId target) override { target_ = target; }
    void BackendClear(Color) override {}
    void BackendSetClip(const std::optional<RectInt>& clip) override { clip_ = clip; }
    void BackendDraw(TextureId texture, std::span<const Vertex> vertices,
                     std::span<const int> indices) override;
    void BackendPresent() override { ++presents_; }
    void BackendReadPixels(Image&) override {}
    void OnBeginFrame() override { draws_.clear(); }

  private:
    Vector2Int screen_;
    TextureId target_ = kScreenTarget;
    std::optional<RectInt> clip_;
    std::vector<Draw> draws_;
    int presents_ = 0;
};

}  // namespace engine
