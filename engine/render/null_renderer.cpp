/*
 * Keeps a copy of each merged draw it is handed, together with the target and clip set at that
 * moment.
 */
#include "engine/render/null_renderer.h"

namespace engine {

NullRenderer::NullRenderer(int width, int height) : screen_{width, height} {
    InitializeWhiteTexture();
}

void NullRenderer::BackendDraw(TextureId texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) {
    // The spans own nothing, so their contents are copied.
    draws_.push_back(Draw{texture,
                          target_,
                          clip_,
                          {vertices.begin(), vertices.end()},
                          {indices.begin(), indices.end()}});
}

}  // namespace engine
