#pragma once
// Text layout: lines, alignment, wrapping, truncation, rich-text tags and best fit, producing
// glyph quads to draw with the atlas textures.
//
// Units: the rectangle, font sizes and the output are in canvas units; glyphs are measured and
// rasterised at fontSize × pixelsPerUnit pixels, so text stays sharp at any canvas scale.
// Output positions are relative to the rectangle's top-left corner, x right, y down.
//
// Line breaking follows the Unicode line-breaking rules (ICU): Latin breaks at spaces, Japanese
// between characters (never before "。" and the like); "\n" always breaks; a word wider than
// the rectangle is broken between characters.
//
// Rich text (when enabled): <b>, <i>, <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <size=N>
// with their closing tags. A tag that is not understood, or a closing tag with nothing open,
// is shown as text.
//
// Best fit: the largest whole size in [minSize, maxSize] at which the text fits the rectangle
// (every line within the width without breaking a word, and all lines within the height);
// minSize when none does. <size> tags scale with it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    std::shared_ptr<const Font> font;  // null: Font::Default()
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Vector2 size;  // the rectangle
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;  // multiplies the distance between baselines
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool richText = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    float pixelsPerUnit = 1;
};

struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    TextureId texture = kWhiteTexture;
    Color color = Color::White();  // from a <color> tag, when hasColor
    bool hasColor = false;
    int sourceIndex = 0;  // byte offset of the character in the text
    int line = 0;

    // The colour to draw with for a text whose own colour is `base`: a tag's colour replaces
    // the base colour and keeps its alpha fading.
    Color ColorOver(Color base) const {
        return hasColor ? Color(color.r, color.g, color.b, color.a * base.a) : base;
    }
};

// Every shown character (spaces too, tags not), for carets and hit tests.
struct TextCharacter {
    int sourceIndex = 0;
    float x = 0;        // pen position, units from the rectangle's left
    float advance = 0;  // units
    int line = 0;
};

struct TextLine {
    float top = 0, baseline = 0, height = 0;  // units from the rectangle's top
    float left = 0, width = 0;                // width without trailing spaces
    int firstCharacter = 0, characterCount = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> glyphs;
    std::vector<TextCharacter> characters;
    std::vector<TextLine> lines;  // the lines shown (truncation drops the rest)
    float width = 0, height = 0;  // of the lines shown
    // At fontSize, without best fit: the widest line unwrapped, and the height wrapped to the
    // rectangle's width (when wrapping), whatever the truncation.
    float preferredWidth = 0, preferredHeight = 0;
    int fontSizeUsed = 0;
    int missingGlyphs = 0;  // characters no face in the chain has
    bool truncated = false;
};

class TextLayouter {
  public:
    explicit TextLayouter(GlyphAtlas& atlas, std::size_t cacheCapacity = 2048);
    ~TextLayouter();
    TextLayouter(const TextLayouter&) = delete;
    TextLayouter& operator=(const TextLayouter&) = delete;

    // Cached by text and settings: an unchanged text costs a lookup.
    std::shared_ptr<const TextLayoutResult> Layout(std::string_view text,
                                                   const TextSettings& settings);
    // Preferred width and height as in TextLayoutResult, measured without rasterising.
    Vector2 PreferredSize(std::string_view text, const TextSettings& settings);
    // The size best fit picks (fontSize when best fit is off).
    int FittedSize(std::string_view text, const TextSettings& settings);

    GlyphAtlas& Atlas() const { return atlas_; }
    std::uint64_t CacheHits() const { return hits_; }
    std::uint64_t CacheMisses() const { return misses_; }
    void ClearCache();

  private:
    struct Impl;
    struct Key;
    struct KeyHash;
    struct Entry;

    GlyphAtlas& atlas_;
    std::size_t capacity_;
    std::unique_ptr<Impl> impl_;
    std::uint64_t hits_ = 0, misses_ = 0, clock_ = 0, generation_ = 0;
};

}  // namespace engine
