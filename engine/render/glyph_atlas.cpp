/*
 * Looks a glyph up in a map and, on a miss, rasterises it, packs it into a texture page and
 * uploads it there. Glyph asks Place for a spot, Place tries the newest page through PlaceIn and
 * adds a page when that fails, and PlaceIn fills a page shelf by shelf. The entry returned lives
 * in the map, so a reference to it holds until Clear or destruction.
 */
#include "engine/render/glyph_atlas.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {

// Transparent gap around each glyph so linear filtering never reads a neighbour.
constexpr int kPadding = 1;

// Packs the style in bits 0-1, the size in bits 2-17, the code point in bits 18-38 and the face
// from bit 48 up, so the fields cannot overlap; size 32 in bold gives 32 * 4 + 1 = 129 in the low
// bits.
std::uint64_t Key(int face, char32_t cp, int size, FontStyle style) {
    return (static_cast<std::uint64_t>(face & 0xFFFF) << 48) |
           (static_cast<std::uint64_t>(cp & 0x1FFFFF) << 18) |
           (static_cast<std::uint64_t>(size & 0xFFFF) << 2) | static_cast<std::uint64_t>(style);
}

}  // namespace

GlyphAtlas::GlyphAtlas(Renderer& renderer, int pageSize)
    : renderer_(renderer), pageSize_(std::max(pageSize, 64)) {}

// The renderer must outlive the atlas, since the pages are destroyed through it.
GlyphAtlas::~GlyphAtlas() {
    for (const Page& page : pages_) renderer_.DestroyTexture(page.texture);
}

void GlyphAtlas::Clear() {
    for (const Page& page : pages_) renderer_.DestroyTexture(page.texture);
    pages_.clear();
    glyphs_.clear();
    // A changed number tells holders of older layouts that their textures and UVs are gone.
    ++generation_;
}

void GlyphAtlas::AddPage() {
    // White with zero alpha, so filtered edges fade to white rather than to black.
    std::vector<std::uint8_t> blank(static_cast<std::size_t>(pageSize_) * pageSize_ * 4, 255);
    for (std::size_t i = 3; i < blank.size(); i += 4) blank[i] = 0;
    Page page;
    page.texture = renderer_.CreateTexture(pageSize_, pageSize_, blank.data());
    page.bottom = kPadding;
    pages_.push_back(std::move(page));
}

bool GlyphAtlas::PlaceIn(Page& page, int width, int height, int& x, int& y) {
    // The shelf whose height wastes least, else a new shelf.
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves) {
        // A height of 30 accepts shelves from 30 to 30 + 10 + 2 = 42 rows, so small glyphs do not
        // use up tall shelves.
        if (shelf.height >= height && shelf.height <= height + height / 3 + 2 &&
            shelf.x + width + kPadding <= pageSize_ && (!best || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (!best) {
        // Width needs no test here, as Place has already checked it against an empty shelf.
        if (page.bottom + height + kPadding > pageSize_) return false;
        page.shelves.push_back(Shelf{page.bottom, height, kPadding});
        page.bottom += height + kPadding;
        best = &page.shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += width + kPadding;
    return true;
}

bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
    if (width + 2 * kPadding > pageSize_ || height + 2 * kPadding > pageSize_) return false;
    // Only the newest page still has room worth looking for; older ones are nearly full.
    if (!pages_.empty() && PlaceIn(pages_.back(), width, height, x, y)) {
        page = static_cast<int>(pages_.size()) - 1;
        return true;
    }
    AddPage();
    page = static_cast<int>(pages_.size()) - 1;
    // Cannot fail: the size test above leaves room on an empty page.
    return PlaceIn(pages_.back(), width, height, x, y);
}

const AtlasGlyph& GlyphAtlas::Glyph(const Font& font, char32_t cp, int pixelSize, FontStyle style) {
    const GlyphMetrics metrics = font.Glyph(cp, pixelSize, style);
    const std::uint64_t key = Key(metrics.face, cp, pixelSize, style);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    ++rasterized_;
    AtlasGlyph glyph;
    glyph.advance = metrics.advance;
    glyph.provided = metrics.provided;
    const GlyphBitmap bitmap = font.Rasterize(cp, pixelSize, style);
    int page = 0, x = 0, y = 0;
    if (bitmap.width > 0 && bitmap.height > 0) {
        if (Place(bitmap.width, bitmap.height, page, x, y)) {
            upload_.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4);
            for (std::size_t i = 0; i < bitmap.coverage.size(); ++i) {
                upload_[i * 4 + 0] = 255;
                upload_[i * 4 + 1] = 255;
                upload_[i * 4 + 2] = 255;
                upload_[i * 4 + 3] = bitmap.coverage[i];
            }
            renderer_.UpdateTexture(pages_[page].texture,
                                    RectInt{x, y, bitmap.width, bitmap.height}, upload_.data());
            const float inv = 1.0f / static_cast<float>(pageSize_);
            glyph.texture = pages_[page].texture;
            glyph.width = bitmap.width;
            glyph.height = bitmap.height;
            glyph.offsetX = bitmap.offsetX;
            glyph.offsetY = bitmap.offsetY;
            glyph.u0 = x * inv;
            glyph.v0 = y * inv;
            glyph.u1 = (x + bitmap.width) * inv;
            glyph.v1 = (y + bitmap.height) * inv;
        } else {
            Log::Warning("glyph too large for the atlas: U+" + std::to_string(cp) + " at " +
                         std::to_string(pixelSize) + " px");
        }
    }
    // Blank and oversized glyphs are stored too, with zero size and their advance, so they are
    // rasterised and warned about once rather than on each call.
    return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace engine
