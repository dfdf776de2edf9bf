#pragma once
// An off-screen picture: a render target of Width × Height pixels that a camera draws canvases
// into (see Camera). The target is made on the renderer of the first UI renderer that draws it,
// and made again after a size change. Its pixels stay until the next time it is drawn, so they
// can be read back at any later point; ReadPixelsAtEndOfFrame reads them right after the frame
// that is being run has been drawn.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace engine {

class RenderTexture : public Component {
    ENGINE_COMPONENT(RenderTexture)

  public:
    ~RenderTexture() override;
    void Reflect(Reflector& r) override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Sizes below one pixel become one.
    void SetSize(int width, int height);

    // The render target on `renderer`, created on first use.
    TextureId TextureOn(Renderer& renderer);
    // Whether a live renderer holds the target now.
    bool IsCreated() const;
    // The pixels as last drawn; transparent before the first drawing, empty when there is no
    // target (never drawn, or its renderer is gone).
    Image ReadPixels();
    // Calls `done` with the pixels after the current frame has been drawn (at once when no
    // engine runs frames). Asks for that frame to be drawn.
    void ReadPixelsAtEndOfFrame(std::function<void(Image)> done);
    // Frees the target; the next drawing makes a new one.
    void Release();

    // Times a camera has drawn into it (for tests and diagnostics).
    std::int64_t DrawCount() const { return drawCount_; }
    void NotifyDrawn() { ++drawCount_; }

  protected:
    void OnDestroy() override { Release(); }

  private:
    int width_ = 256;
    int height_ = 256;
    Renderer* renderer_ = nullptr;
    std::weak_ptr<const void> lifetime_;
    TextureId texture_ = kWhiteTexture;
    int madeWidth_ = 0, madeHeight_ = 0;
    std::int64_t drawCount_ = 0;
};

}  // namespace engine
