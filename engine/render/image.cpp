/*
 * Converts between encoded pictures and a tightly packed RGBA8 buffer by way of SDL surfaces.
 * Loading reads the bytes, lets SDL_image decode them, converts the result to RGBA and copies it
 * out row by row. Saving goes the other way: an emptiness check, then a surface over the pixels or
 * over a packed RGB copy, then the encoder. A failed decode, conversion or encode throws
 * AssetError with SDL's message.
 */
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/asset_file.h"

namespace engine {
namespace {

// The static's initialiser runs on the first call only, so the decoding and encoding paths can
// each call this freely.
void EnsureCodecs() {
    static const bool once = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)once;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The image as a surface: RGBA32 sharing the pixels, or a packed RGB24 copy without alpha.
SurfacePtr ToSurface(const Image& image, bool withAlpha, std::vector<std::uint8_t>& rgbStore) {
    // SDL neither copies nor frees these pixels, so the image must outlive the surface; the
    // const_cast is there because SDL takes a plain void pointer.
    if (withAlpha) {
        return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(image.Data()), image.Width(), image.Height(), 32,
            image.Pitch(), SDL_PIXELFORMAT_RGBA32));
    }
    const int w = image.Width(), h = image.Height();
    // The surface made below points into rgbStore, so callers declare the store before the
    // surface, which is then destroyed first.
    rgbStore.resize(static_cast<std::size_t>(w) * h * 3);
    const std::uint8_t* src = image.Data();
    for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) {
        rgbStore[i * 3 + 0] = src[i * 4 + 0];
        rgbStore[i * 3 + 1] = src[i * 4 + 1];
        rgbStore[i * 3 + 2] = src[i * 4 + 2];
    }
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(rgbStore.data(), w, h, 24, w * 3,
                                                         SDL_PIXELFORMAT_RGB24));
}

void CheckSavable(const Image& image, const std::string& name) {
    if (image.Empty()) throw AssetError(name, "cannot save an empty image");
}

}  // namespace

Image::Image(int width, int height) : Image(width, height, Rgba8{}) {}

Image::Image(int width, int height, Rgba8 fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    // resize has already zeroed the bytes, which is transparent black.
    if (fill == Rgba8{}) return;
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

// x and y must lie inside the image; in one 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
Rgba8 Image::GetPixel(int x, int y) const {
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Rgba8 c) {
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Image Image::Load(const std::filesystem::path& path) {
    return Decode(ReadAssetFile(path), path.string());
}

Image Image::Decode(std::span<const std::uint8_t> bytes, std::string_view name) {
    EnsureCodecs();
    if (bytes.empty()) throw AssetError(std::string(name), "no image data (empty file)");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands rw to SDL_image, which closes it whether or not decoding succeeds.
    SurfacePtr decoded(IMG_Load_RW(rw, 1));
    if (!decoded) {
        throw AssetError(std::string(name),
                         std::string("cannot decode the image: ") + IMG_GetError());
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba)
        throw AssetError(std::string(name), std::string("cannot convert: ") + SDL_GetError());
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba.get());
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // A surface row may be padded, so its pitch can exceed the image's width * 4 and one big copy
    // would skew the rows.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&image.pixels_[static_cast<std::size_t>(y) * image.Pitch()],
                    src + static_cast<std::size_t>(y) * rgba->pitch, image.Pitch());
    }
    SDL_UnlockSurface(rgba.get());
    return image;
}

void Image::SavePng(const std::filesystem::path& path, bool withAlpha) const {
    const std::string name = path.string();
    CheckSavable(*this, name);
    EnsureCodecs();
    std::vector<std::uint8_t> store;
    SurfacePtr surface = ToSurface(*this, withAlpha, store);
    // IMG_GetError is SDL_GetError under another name, so it also explains a surface that could
    // not be made.
    if (!surface || IMG_SavePNG(surface.get(), name.c_str()) != 0) {
        throw AssetError(name, std::string("cannot write PNG: ") + IMG_GetError());
    }
}

std::vector<std::uint8_t> Image::EncodePng(bool withAlpha) const {
    CheckSavable(*this, "<png>");
    EnsureCodecs();
    std::vector<std::uint8_t> store;
    SurfacePtr surface = ToSurface(*this, withAlpha, store);
    // A growing memory stream: SDL has none, so encode through a dynamic RWops.
    struct Sink {
        std::vector<std::uint8_t> bytes;
    } sink;
    SDL_RWops* rw = SDL_AllocRW();
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<Sink*>(ctx->hidden.unknown.data1)->bytes.size());
    };
    // Nothing moves; a query of the current position gets the number of bytes written so far.
    rw->seek = [](SDL_RWops* ctx, Sint64, int whence) -> Sint64 {
        // Encoders here only append; report the end position.
        auto& b = static_cast<Sink*>(ctx->hidden.unknown.data1)->bytes;
        return whence == RW_SEEK_END || whence == RW_SEEK_CUR ? static_cast<Sint64>(b.size()) : 0;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL expects the number of objects written, not bytes: size 4 and num 3 append 12 bytes and
    // return 3.
    rw->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t num) -> size_t {
        auto& b = static_cast<Sink*>(ctx->hidden.unknown.data1)->bytes;
        const auto* p = static_cast<const std::uint8_t*>(ptr);
        b.insert(b.end(), p, p + size * num);
        return num;
    };
    // Frees only the stream; the bytes stay in sink for the return.
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    if (!surface || IMG_SavePNG_RW(surface.get(), rw, 1) != 0) {
        throw AssetError("<png>", std::string("cannot encode PNG: ") + IMG_GetError());
    }
    // sink.bytes is a member rather than a local variable, so without the move it would be copied.
    return std::move(sink.bytes);
}

void Image::SaveJpeg(const std::filesystem::path& path, int quality) const {
    const std::string name = path.string();
    CheckSavable(*this, name);
    EnsureCodecs();
    std::vector<std::uint8_t> store;
    SurfacePtr surface = ToSurface(*this, false, store);
    // Clamped to 1..100: 0 becomes 1 and 150 becomes 100.
    quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    if (!surface || IMG_SaveJPG(surface.get(), name.c_str(), quality) != 0) {
        throw AssetError(name, std::string("cannot write JPEG: ") + IMG_GetError());
    }
}

}  // namespace engine
