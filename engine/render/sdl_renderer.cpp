/*
 * Implements the drawing backend on SDL's render API. Textures sit in a vector indexed by
 * TextureId, and the hooks turn each request into SDL calls on the renderer that the constructor
 * took over. BackendSetClip records whether a clip is active, and BackendDraw reads that flag,
 * together with the software flag set at construction, to decide on the vertex colours it sends.
 */
#include "engine/render/sdl_renderer.h"

#include <SDL.h>

#include <string>

namespace engine {
namespace {

// Maps 0..1 to 0..255, rounding to nearest: 0.5 becomes 127.5 + 0.5 = 128. The negated test also
// sends NaN to 0, which a plain v <= 0 would let through to the cast.
unsigned char ToByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<unsigned char>(v * 255.0f + 0.5f);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (!renderer_) throw RenderError(std::string("cannot create the renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    InitializeWhiteTexture();
}

SdlRenderer::~SdlRenderer() {
    ReleaseNative();
}

void SdlRenderer::ReleaseNative() {
    // Runs twice when a derived destructor calls it first; the null check makes the second call do
    // nothing.
    if (!renderer_) return;
    // Textures go before the renderer because SDL_DestroyRenderer frees those still attached,
    // which would leave these pointers dangling.
    for (SDL_Texture* t : textures_) {
        if (t) SDL_DestroyTexture(t);
    }
    textures_.clear();
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

Vector2Int SdlRenderer::ScreenSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

SDL_Texture* SdlRenderer::Texture(TextureId id) const {
    return id < textures_.size() ? textures_[id] : nullptr;
}

void SdlRenderer::BackendCreateTexture(TextureId id, int width, int height, bool target) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                       target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC,
                                       width, height);
    if (!t) {
        throw RenderError("cannot create a " + std::to_string(width) + "x" +
                          std::to_string(height) + " texture: " + SDL_GetError());
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // Ids need not arrive in order: id 5 with three slots grows the vector to six and leaves 3 and
    // 4 null.
    if (id >= textures_.size()) textures_.resize(id + 1, nullptr);
    textures_[id] = t;
}

void SdlRenderer::BackendUpdateTexture(TextureId id, RectInt rect, const std::uint8_t* rgba,
                                       int pitch) {
    SDL_Rect r{rect.x, rect.y, rect.width, rect.height};
    SDL_UpdateTexture(Texture(id), &r, rgba, pitch);
}

void SdlRenderer::BackendDestroyTexture(TextureId id) {
    if (SDL_Texture* t = Texture(id)) SDL_DestroyTexture(t);
    textures_[id] = nullptr;
}

void SdlRenderer::BackendSetTarget(TextureId target) {
    SDL_SetRenderTarget(renderer_, target == kScreenTarget ? nullptr : Texture(target));
}

void SdlRenderer::BackendClear(Color c) {
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    // SDL_RenderClear ignores the clip rectangle, so the whole target is filled.
    SDL_RenderClear(renderer_);
}

void SdlRenderer::BackendSetClip(const std::optional<RectInt>& clip) {
    clipped_ = clip.has_value();
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // An empty clip would read as "no clip" to SDL; clip to one pixel outside the target
    // instead so that nothing is drawn.
    SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
    if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::BackendDraw(TextureId texture, std::span<const Vertex> vertices,
                              std::span<const int> indices) {
    colors_.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        colors_[i] = Color8{ToByte(v.r), ToByte(v.g), ToByte(v.b), ToByte(v.a)};
    }
    if (software_ && clipped_) {
        // SDL's software renderer turns uniformly coloured, axis-aligned quads into scaled
        // blits, and a clipped scaled blit rounds its source rectangle: a magnified texture
        // shifts, or vanishes when the visible part is under one source pixel. One level of
        // red on every other vertex keeps such quads on the exact triangle path.
        for (std::size_t i = 0; i < colors_.size(); i += 2) {
            // Red 255 steps down to 254, since adding one would wrap the byte to 0.
            colors_[i].r = colors_[i].r == 255 ? 254 : colors_[i].r + 1;
        }
    }
    static_assert(sizeof(Color8) == sizeof(SDL_Color));
    // Positions and texture coordinates are read in place from the Vertex array by stride; only
    // colours are converted. At least one vertex is needed because vertices[0] is addressed.
    SDL_RenderGeometryRaw(renderer_, Texture(texture), &vertices[0].x, sizeof(Vertex),
                          reinterpret_cast<const SDL_Color*>(colors_.data()), sizeof(SDL_Color),
                          &vertices[0].u, sizeof(Vertex), static_cast<int>(vertices.size()),
                          indices.data(), static_cast<int>(indices.size()), sizeof(int));
}

void SdlRenderer::BackendPresent() {
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::BackendReadPixels(Image& into) {
    if (into.Empty()) return;
    // The null rect selects the whole current target, so `into` must have room for all of it.
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, into.Pixels().data(),
                         into.Pitch());
}

}  // namespace engine
