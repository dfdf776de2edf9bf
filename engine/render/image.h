#pragma once
// An RGBA8 picture in memory, rows top to bottom without padding, straight alpha.
// Loading and saving throw AssetError naming the file (or the name given for bytes in memory);
// callers that must not fail (the photo model, the share picture) catch it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/asset_error.h"

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

class Image {
  public:
    Image() = default;
    // Transparent black pixels.
    Image(int width, int height);
    Image(int width, int height, Rgba8 fill);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    std::span<std::uint8_t> Pixels() { return pixels_; }
    std::span<const std::uint8_t> Pixels() const { return pixels_; }
    const std::uint8_t* Data() const { return pixels_.data(); }
    int Pitch() const { return width_ * 4; }

    Rgba8 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 color);

    // PNG or JPEG (whatever the bytes are); always converted to RGBA8.
    static Image Load(const std::filesystem::path& path);
    static Image Decode(std::span<const std::uint8_t> bytes, std::string_view name);

    // PNG with alpha, or RGB without it (alpha dropped, colours kept as they are).
    void SavePng(const std::filesystem::path& path, bool withAlpha = true) const;
    std::vector<std::uint8_t> EncodePng(bool withAlpha = true) const;
    // Quality 1..100. JPEG has no alpha: it is dropped.
    void SaveJpeg(const std::filesystem::path& path, int quality = 90) const;

    bool operator==(const Image&) const = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
