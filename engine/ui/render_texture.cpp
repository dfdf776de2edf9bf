/*
 * Keeps one render target on one renderer, made lazily by TextureOn and dropped by Release. The
 * renderer is held as a raw pointer, so a weak lifetime token is checked through IsCreated before
 * each use of it.
 */
#include "engine/ui/render_texture.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"

namespace engine {
RenderTexture::~RenderTexture() {
    Release();
}

void RenderTexture::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("Width", width_);
    r.Field("Height", height_);
}

void RenderTexture::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Engine::MarkDirty();
}

bool RenderTexture::IsCreated() const {
    return renderer_ && !lifetime_.expired();
}

TextureId RenderTexture::TextureOn(Renderer& renderer) {
    // Reflect hands out the fields without SetSize's clamping, so the one-pixel minimum is applied
    // again here.
    width_ = std::max(1, width_);
    height_ = std::max(1, height_);
    if (IsCreated() && renderer_ == &renderer && madeWidth_ == width_ && madeHeight_ == height_)
        return texture_;
    Release();
    texture_ = renderer.CreateRenderTarget(width_, height_);
    renderer_ = &renderer;
    lifetime_ = renderer.Lifetime();
    madeWidth_ = width_;
    madeHeight_ = height_;
    return texture_;
}

Image RenderTexture::ReadPixels() {
    if (!IsCreated()) return Image();
    return renderer_->ReadPixels(texture_);
}

void RenderTexture::ReadPixelsAtEndOfFrame(std::function<void(Image)> done) {
    Engine* engine = Engine::Current();
    if (!engine) {
        done(ReadPixels());
        return;
    }
    Engine::MarkDirty();
    // The callback can outlive this component: the Ref then tests false and `done` gets an empty
    // image.
    Ref<RenderTexture> self(this);
    engine->CallAtEndOfFrame(
        [self, done = std::move(done)] { done(self ? self->ReadPixels() : Image()); });
}

void RenderTexture::Release() {
    // When the renderer is gone, only the fields are reset.
    if (IsCreated()) renderer_->DestroyTexture(texture_);
    renderer_ = nullptr;
    lifetime_.reset();
    texture_ = kWhiteTexture;
    madeWidth_ = madeHeight_ = 0;
}

}  // namespace engine
