#pragma once
// The backend over an SDL_Renderer (the window renderer builds on it). Geometry goes
// through SDL_RenderGeometryRaw; rotation and scale arrive already applied to the vertices.

#include <vector>

#include "engine/render/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlRenderer : public Renderer {
  public:
    ~SdlRenderer() override;

    Vector2Int ScreenSize() const override;
    SDL_Renderer* Native() const { return renderer_; }

  protected:
    // Takes ownership of `renderer`; throws RenderError when it is null.
    explicit SdlRenderer(SDL_Renderer* renderer);

    void BackendCreateTexture(TextureId id, int width, int height, bool target) override;
    void BackendUpdateTexture(TextureId id, RectInt rect, const std::uint8_t* rgba,
                              int pitch) override;
    void BackendDestroyTexture(TextureId id) override;
    void BackendSetTarget(TextureId target) override;
    void BackendClear(Color color) override;
    void BackendSetClip(const std::optional<RectInt>& clip) override;
    void BackendDraw(TextureId texture, std::span<const Vertex> vertices,
                     std::span<const int> indices) override;
    void BackendPresent() override;
    void BackendReadPixels(Image& into) override;

    // Derived destructors call this before their own SDL objects go.
    void ReleaseNative();

  private:
    SDL_Texture* Texture(TextureId id) const;

    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
    struct Color8 {
        unsigned char r, g, b, a;
    };
    std::vector<Color8> colors_;
    bool software_ = false;
    bool clipped_ = false;
};

}  // namespace engine
