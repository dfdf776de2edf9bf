#pragma once
// Rasterised glyphs packed into shared atlas textures (white, coverage in alpha). A glyph is
// rasterised once per face, pixel size and style, then reused by every text in every frame.
// Pages are added when full; glyphs never move, so their UVs stay valid until Clear().
// Works with any renderer, the null one included (layout without drawing).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/renderer.h"

namespace engine {

struct AtlasGlyph {
    TextureId texture = kWhiteTexture;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // Bitmap size and its top-left corner relative to the pen on the baseline (y down), pixels.
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    int advance = 0;
    bool provided = false;
    bool Blank() const { return width == 0 || height == 0; }
};

class GlyphAtlas {
  public:
    explicit GlyphAtlas(Renderer& renderer, int pageSize = 1024);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph that `font` uses for `codepoint` (its first face that has it).
    const AtlasGlyph& Glyph(const Font& font, char32_t codepoint, int pixelSize, FontStyle style);

    Renderer& Target() const { return renderer_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TextureId PageTexture(int page) const { return pages_[page].texture; }
    int PageSize() const { return pageSize_; }
    // Glyphs rasterised since creation (a cache hit adds nothing).
    std::uint64_t RasterizedCount() const { return rasterized_; }
    // Drops every glyph and page; layouts made before are invalid (see Generation).
    void Clear();
    std::uint64_t Generation() const { return generation_; }

  private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        TextureId texture = kWhiteTexture;
        std::vector<Shelf> shelves;
        int bottom = 0;  // first row below the last shelf
    };
    bool Place(int width, int height, int& page, int& x, int& y);
    bool PlaceIn(Page& page, int width, int height, int& x, int& y);
    void AddPage();

    Renderer& renderer_;
    int pageSize_;
    std::vector<Page> pages_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    std::uint64_t rasterized_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<std::uint8_t> upload_;
};

}  // namespace engine
