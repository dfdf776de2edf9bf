/*
 * Turns a text and its settings into positioned glyph quads, lines and characters, and caches
 * finished layouts. Layout looks up a Key first; on a miss Parse strips the tags and finds break
 * opportunities, then Build picks a size with FitSize, measures, breaks and places the lines, and
 * emits quads from the atlas. PreferredSize and FittedSize share these steps but go round the
 * cache. Work is done in pixels and divided by pixelsPerUnit on output. The cache is tied to the
 * atlas generation, because stored quads hold its texture coordinates.
 */
#include "engine/render/text_layout.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/render/rich_text_tags.h"

namespace engine {
namespace {

// Slack in pixels, so that rounding in the unit-to-pixel product does not reject a line whose
// width equals the limit.
constexpr float kEpsilon = 0.01f;
constexpr int kMaxPixelSize = 2048;

using RunStyle = RichTextStyle;

// `source` is the byte offset of the character in the original text, tags counted; `run` indexes
// Parsed::runs.
struct Char {
    char32_t cp = 0;
    int source = 0;
    int run = 0;
};

bool IsNewline(char32_t cp) {
    return cp == U'\n' || cp == 0x2028 || cp == 0x2029;
}
bool IsSpace(char32_t cp) {
    return !IsNewline(cp) && u_isUWhiteSpace(static_cast<UChar32>(cp));
}
// True for characters that get no quad: white space, control codes and format characters such as
// the zero-width joiner. Measure gives the non-space ones no advance either.
bool IsInvisible(char32_t cp) {
    return IsNewline(cp) || IsSpace(cp) || cp < 0x20 || (cp >= 0x7F && cp < 0xA0) ||
           u_charType(static_cast<UChar32>(cp)) == U_FORMAT_CHAR;
}

// The text without its tags, each character with its style run, plus where lines may break.
struct Parsed {
    std::vector<Char> chars;
    std::vector<RunStyle> runs;
    std::vector<std::uint8_t> canBreakBefore;  // per character
};

struct LineRange {
    int begin = 0, end = 0;  // characters, the newline excluded
    int width = 0;           // pixels, trailing spaces excluded
    // Fits treats such a line as a failure, so best fit prefers a size that keeps words whole.
    bool forced = false;     // a word had to be split
};

// The vectors run parallel to Parsed::chars. kerning[i] is the adjustment between characters i - 1
// and i, and it is left out when i starts a line.
struct Measured {
    std::vector<int> pixelSize, advance, kerning;
    int basePixelSize = 1;
    int missing = 0;
};

int PixelSize(float units, float factor, float ppu) {
    // 14 units at factor 1 and 1.5 pixels per unit give 21. The lower bound keeps tiny sizes from
    // rounding to 0.
    return std::clamp(static_cast<int>(std::lround(units * factor * ppu)), 1, kMaxPixelSize);
}

}  // namespace

// Holds the inputs a cached layout depends on. A new setting that changes the result has to be
// added here and at the same position in the brace list in Layout, or different settings would
// share one result.
struct TextLayouter::Key {
    std::string text;
    std::uint32_t font = 0;
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    float width = 0, height = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 0;
    HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical = VerticalWrapMode::Truncate;
    bool richText = false, bestFit = false;
    int minSize = 0, maxSize = 0;
    float pixelsPerUnit = 0;
    bool operator==(const Key&) const = default;
};

struct TextLayouter::KeyHash {
    std::size_t operator()(const Key& k) const {
        std::size_t h = std::hash<std::string>()(k.text);
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        // Floats are mixed by bit pattern, because converting to an integer would drop the
        // fraction and give 10.2 and 10.7 the same value.
        auto f = [](float v) {
            std::uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            return static_cast<std::size_t>(bits);
        };
        mix(k.font);
        mix(static_cast<std::size_t>(k.fontSize));
        mix(static_cast<std::size_t>(k.fontStyle));
        mix(f(k.width));
        mix(f(k.height));
        mix(static_cast<std::size_t>(k.alignment));
        mix(f(k.lineSpacing));
        mix(static_cast<std::size_t>(k.horizontal) * 2 + static_cast<std::size_t>(k.vertical));
        mix(static_cast<std::size_t>(k.richText) * 2 + static_cast<std::size_t>(k.bestFit));
        mix(static_cast<std::size_t>(k.minSize) * 4096 + static_cast<std::size_t>(k.maxSize));
        mix(f(k.pixelsPerUnit));
        return h;
    }
};

struct TextLayouter::Entry {
    std::shared_ptr<const TextLayoutResult> result;
    std::uint64_t lastUse = 0;
};

struct TextLayouter::Impl {
    std::unique_ptr<icu::BreakIterator> lineBreaks;
    std::unordered_map<Key, Entry, KeyHash> cache;

    Impl() {
        UErrorCode status = U_ZERO_ERROR;
        lineBreaks.reset(icu::BreakIterator::createLineInstance(icu::Locale("ja"), status));
        // A failure is logged, not thrown: FindBreaks then breaks after white space only.
        if (U_FAILURE(status)) {
            lineBreaks.reset();
            Log::Error(std::string("ICU line breaking unavailable: ") + u_errorName(status));
        }
    }

    // Run 0 is the base style and each consumed tag appends another, so a character belongs to the
    // last run pushed before it. For "a", a three-byte bold tag and "b", the b has source 4 and
    // run 1.
    Parsed Parse(std::string_view text, const TextSettings& s) {
        Parsed p;
        RichTextTags tags(s.fontSize, s.fontStyle);
        p.runs.push_back(tags.Current());
        std::size_t i = 0;
        while (i < text.size()) {
            if (s.richText) {
                if (const std::size_t tag = tags.Consume(text, i)) {
                    p.runs.push_back(tags.Current());
                    i += tag;
                    continue;
                }
            }
            const int source = static_cast<int>(i);
            const char32_t cp = utf8::Next(text, i);
            if (cp == U'\r') continue;  // "\r\n" is one break; a lone CR shows nothing
            p.chars.push_back(Char{cp, source, static_cast<int>(p.runs.size()) - 1});
        }
        FindBreaks(p);
        return p;
    }

    // ICU reports positions in UTF-16 units while the layout counts code points, so charAt maps
    // one to the other. An emoji that needs a surrogate pair, followed by "a", takes three units
    // and gives 0, 0, 1, plus the end entry 2.
    void FindBreaks(Parsed& p) {
        p.canBreakBefore.assign(p.chars.size() + 1, 0);
        if (p.chars.empty()) return;
        icu::UnicodeString u;
        std::vector<int> charAt;  // UTF-16 index -> character index
        charAt.reserve(p.chars.size() + 1);
        for (std::size_t c = 0; c < p.chars.size(); ++c) {
            const int before = u.length();
            u.append(static_cast<UChar32>(p.chars[c].cp));
            for (int k = before; k < u.length(); ++k) charAt.push_back(static_cast<int>(c));
        }
        charAt.push_back(static_cast<int>(p.chars.size()));
        if (!lineBreaks) {
            // Without ICU: after spaces only.
            for (std::size_t c = 1; c < p.chars.size(); ++c) {
                if (IsSpace(p.chars[c - 1].cp) && !IsSpace(p.chars[c].cp)) p.canBreakBefore[c] = 1;
            }
            return;
        }
        // The iterator refers to u, which is local, so its use has to end within this call.
        lineBreaks->setText(u);
        for (int32_t pos = lineBreaks->next(); pos != icu::BreakIterator::DONE;
             pos = lineBreaks->next()) {
            if (pos > 0 && pos < u.length()) p.canBreakBefore[charAt[pos]] = 1;
        }
    }

    // Finds the pixel size, advance and kerning of each character. `factor` is the size being
    // tried over the set font size, and it scales every run alike, those with their own size
    // included.
    static Measured Measure(const Parsed& p, const Font& font, float factor,
                            const TextSettings& s) {
        Measured m;
        const std::size_t n = p.chars.size();
        m.pixelSize.resize(n);
        m.advance.resize(n);
        m.kerning.assign(n, 0);
        m.basePixelSize = PixelSize(static_cast<float>(s.fontSize), factor, s.pixelsPerUnit);
        for (std::size_t i = 0; i < n; ++i) {
            const Char& c = p.chars[i];
            const RunStyle& run = p.runs[c.run];
            const int px = PixelSize(run.size, factor, s.pixelsPerUnit);
            m.pixelSize[i] = px;
            // The pixel size stored above is kept even for a newline: Box reads it for an empty
            // line.
            if (IsNewline(c.cp)) continue;
            if (c.cp == U'\t') {
                m.advance[i] = 4 * font.Glyph(U' ', px, run.style).advance;
                continue;
            }
            if (IsInvisible(c.cp) && !IsSpace(c.cp)) continue;
            const GlyphMetrics g = font.Glyph(c.cp, px, run.style);
            m.advance[i] = g.advance;
            if (!g.provided && !IsSpace(c.cp)) ++m.missing;
            if (i > 0) {
                const Char& prev = p.chars[i - 1];
                // Pairs are kerned only within one size and style, and not after a space or an
                // invisible character.
                if (m.pixelSize[i - 1] == px && p.runs[prev.run].style == run.style &&
                    !IsInvisible(prev.cp)) {
                    m.kerning[i] = font.Kerning(prev.cp, c.cp, px, run.style);
                }
            }
        }
        return m;
    }

    // Trailing spaces are left out so that they neither shift the alignment nor make a line count
    // as too wide.
    static int VisibleWidth(const Parsed& p, const Measured& m, int begin, int end) {
        int last = end;
        while (last > begin && IsSpace(p.chars[last - 1].cp)) --last;
        int w = 0;
        for (int j = begin; j < last; ++j) w += m.advance[j] + (j > begin ? m.kerning[j] : 0);
        return w;
    }

    // Greedy filling: break at the last opportunity before the character that does not fit,
    // or inside the word when it alone is too wide. Spaces may hang past the edge.
    static std::vector<LineRange> BreakLines(const Parsed& p, const Measured& m, bool wrap,
                                             float maxWidth) {
        std::vector<LineRange> lines;
        const int n = static_cast<int>(p.chars.size());
        if (n == 0) return lines;  // an empty text has no line, so no height
        // The line being filled starts at begin, pen is its width so far, and lastBreak is its
        // latest break opportunity, -1 when it has none.
        int begin = 0, pen = 0, lastBreak = -1;
        auto emit = [&](int b, int e, bool forced) {
            lines.push_back(LineRange{b, e, VisibleWidth(p, m, b, e), forced});
        };
        auto span = [&](int b, int e) {
            int w = 0;
            for (int j = b; j < e; ++j) w += m.advance[j] + (j > b ? m.kerning[j] : 0);
            return w;
        };
        for (int i = 0; i < n; ++i) {
            const char32_t cp = p.chars[i].cp;
            if (IsNewline(cp)) {
                emit(begin, i, false);
                begin = i + 1;
                pen = 0;
                lastBreak = -1;
                continue;
            }
            if (i > begin && p.canBreakBefore[i]) lastBreak = i;
            int step = m.advance[i] + (i > begin ? m.kerning[i] : 0);
            // i > begin puts at least one character on each wrapped line, so even a width of 0
            // makes progress. With 10-pixel characters and a limit of 50, "aaa bbb" overflows at
            // index 5: lastBreak is 4, the first line is 0 to 4 with width 30, and pen restarts at
            // 10.
            if (wrap && i > begin && !IsSpace(cp) && pen + step > maxWidth + kEpsilon) {
                if (lastBreak > begin) {
                    emit(begin, lastBreak, false);
                    begin = lastBreak;
                    pen = span(begin, i);
                    // The break may fall at i itself; the character then opens the line and loses
                    // its kerning.
                    step = m.advance[i] + (i > begin ? m.kerning[i] : 0);
                }
                // Tested again because the part carried over may itself be too wide; the word is
                // then split before i.
                if (i > begin && pen + step > maxWidth + kEpsilon) {
                    emit(begin, i, true);
                    begin = i;
                    pen = 0;
                    step = m.advance[i];
                }
                lastBreak = -1;
            }
            pen += step;
        }
        // A text that ends in a newline gets its last, empty line here: "a" plus a newline gives
        // the ranges 0 to 1 and 2 to 2.
        emit(begin, n, false);
        return lines;
    }

    struct LineBox {
        int ascent = 0, descent = 0, height = 0;
    };

    static LineBox Box(const Font& font, const Measured& m, const LineRange& line) {
        LineBox box;
        auto include = [&](int px) {
            const FontMetrics fm = font.Metrics(px);
            box.ascent = std::max(box.ascent, fm.ascent);
            box.descent = std::max(box.descent, fm.descent);
            box.height = std::max(box.height, fm.lineHeight);
        };
        for (int j = line.begin; j < line.end; ++j) include(m.pixelSize[j]);
        // An empty line takes the size of the newline that ends it, or the base size at the end of
        // the text.
        if (line.begin == line.end) {
            include(line.begin < static_cast<int>(m.pixelSize.size()) ? m.pixelSize[line.begin]
                                                                      : m.basePixelSize);
        }
        return box;
    }

    // Spacing scales the step between line tops, while the last line counts in full: two lines of
    // 20 at spacing 1.5 give 30 + 20 = 50.
    static float Height(const Font& font, const Measured& m, const std::vector<LineRange>& lines,
                        float spacing) {
        float top = 0, height = 0;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const LineBox box = Box(font, m, lines[k]);
            height = top + box.height;
            top += box.height * spacing;
        }
        return height;
    }

    static float MaxWidth(const std::vector<LineRange>& lines) {
        int w = 0;
        for (const LineRange& l : lines) w = std::max(w, l.width);
        return static_cast<float>(w);
    }

    // Lays the text out at `size` without touching the atlas and checks it against the rectangle.
    // The division needs a fontSize above 0, which the public methods check before they get here.
    bool Fits(const Parsed& p, const Font& font, const TextSettings& s, int size) {
        const float factor = static_cast<float>(size) / static_cast<float>(s.fontSize);
        const Measured m = Measure(p, font, factor, s);
        const float maxW = s.size.x * s.pixelsPerUnit;
        const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
        const auto lines = BreakLines(p, m, wrap, maxW);
        for (const LineRange& l : lines) {
            if (l.forced || static_cast<float>(l.width) > maxW + kEpsilon) return false;
        }
        return Height(font, m, lines, s.lineSpacing) <= s.size.y * s.pixelsPerUnit + kEpsilon;
    }

    int FitSize(const Parsed& p, const Font& font, const TextSettings& s) {
        if (!s.bestFit) return s.fontSize;
        // Swapped or non-positive limits still give 1 <= lo <= hi: a minimum of 40 with a maximum
        // of 20 gives 20 for both.
        const int lo = std::max(1, std::min(s.minSize, s.maxSize));
        const int hi = std::max(lo, s.maxSize);
        if (Fits(p, font, s, hi)) return hi;
        // Largest fitting size in [lo, hi): fitting shrinks with size, so bisect.
        int good = lo, bad = hi;
        // When even the smallest size overflows, it is used anyway.
        if (!Fits(p, font, s, lo)) return lo;
        // good has passed Fits and bad has failed it. With limits 10 and 40 and 22 the largest
        // that fits, the sizes tried are 25, 17, 21, 23 and 22, and the loop ends with good = 22
        // and bad = 23.
        while (bad - good > 1) {
            const int mid = good + (bad - good) / 2;
            (Fits(p, font, s, mid) ? good : bad) = mid;
        }
        return good;
    }

    // Measures at the set font size, ignoring best fit. The width is that of lines broken only at
    // newlines; the height follows wrapping at the rectangle's width when wrapping is on.
    Vector2 Preferred(const Parsed& p, const Font& font, const TextSettings& s) {
        const Measured m = Measure(p, font, 1.0f, s);
        const auto unwrapped = BreakLines(p, m, false, 0);
        const float ppu = s.pixelsPerUnit;
        Vector2 out;
        out.x = MaxWidth(unwrapped) / ppu;
        if (s.horizontalOverflow == HorizontalWrapMode::Wrap) {
            out.y = Height(font, m, BreakLines(p, m, true, s.size.x * ppu), s.lineSpacing) / ppu;
        } else {
            out.y = Height(font, m, unwrapped, s.lineSpacing) / ppu;
        }
        return out;
    }

    void Build(const Parsed& p, const Font& font, const TextSettings& s, GlyphAtlas& atlas,
               TextLayoutResult& out) {
        const int size = FitSize(p, font, s);
        out.fontSizeUsed = size;
        const float factor = static_cast<float>(size) / static_cast<float>(s.fontSize);
        const Measured m = Measure(p, font, factor, s);
        out.missingGlyphs = m.missing;
        const float ppu = s.pixelsPerUnit;
        const float rectW = s.size.x * ppu, rectH = s.size.y * ppu;
        const auto lines =
            BreakLines(p, m, s.horizontalOverflow == HorizontalWrapMode::Wrap, rectW);

        // Vertical placement, in pixels, dropping lines that do not fit when truncating.
        struct Placed {
            LineRange range;
            LineBox box;
            float top;
        };
        std::vector<Placed> placed;
        float top = 0, blockHeight = 0;
        for (const LineRange& range : lines) {
            const LineBox box = Box(font, m, range);
            // The first line that does not fit ends the loop, so later, smaller lines are dropped
            // too, and blockHeight covers only the lines kept.
            if (s.verticalOverflow == VerticalWrapMode::Truncate &&
                top + box.height > rectH + kEpsilon) {
                out.truncated = true;
                break;
            }
            placed.push_back(Placed{range, box, top});
            blockHeight = top + box.height;
            top += box.height * s.lineSpacing;
        }

        const int anchor = static_cast<int>(s.alignment);
        // Relies on the anchors being numbered in rows of three: value 5 gives 5 % 3 = 2 and
        // hAlign 1, 5 / 3 = 1 and vAlign 0.5.
        const float hAlign = (anchor % 3) * 0.5f, vAlign = (anchor / 3) * 0.5f;
        // Whole pixels keep glyphs on the raster grid they were drawn for.
        const float offsetY = std::round((rectH - blockHeight) * vAlign);
        float widest = 0;
        for (std::size_t k = 0; k < placed.size(); ++k) {
            const Placed& pl = placed[k];
            // Negative when the line is wider than the rectangle and not left-aligned, so the
            // excess spills to the left or to both sides.
            const float left = std::round((rectW - static_cast<float>(pl.range.width)) * hAlign);
            const float lineTop = offsetY + pl.top;
            const float baseline = lineTop + static_cast<float>(pl.box.ascent);
            TextLine line;
            line.top = lineTop / ppu;
            line.baseline = baseline / ppu;
            line.height = static_cast<float>(pl.box.height) / ppu;
            line.left = left / ppu;
            line.width = static_cast<float>(pl.range.width) / ppu;
            line.firstCharacter = static_cast<int>(out.characters.size());
            widest = std::max(widest, static_cast<float>(pl.range.width));
            float pen = left;
            for (int j = pl.range.begin; j < pl.range.end; ++j) {
                const Char& c = p.chars[j];
                if (j > pl.range.begin) pen += static_cast<float>(m.kerning[j]);
                // Spaces and invisible characters get an entry as well, but newlines, tags and
                // carriage returns do not, so indices here can differ from those in p.chars; the
                // source offset links back to the text.
                out.characters.push_back(TextCharacter{c.source, pen / ppu,
                                                       static_cast<float>(m.advance[j]) / ppu,
                                                       static_cast<int>(k)});
                if (!IsInvisible(c.cp)) {
                    const RunStyle& run = p.runs[c.run];
                    const AtlasGlyph& g = atlas.Glyph(font, c.cp, m.pixelSize[j], run.style);
                    if (!g.Blank()) {
                        GlyphQuad q;
                        q.x0 = (pen + static_cast<float>(g.offsetX)) / ppu;
                        q.y0 = (baseline + static_cast<float>(g.offsetY)) / ppu;
                        q.x1 = q.x0 + static_cast<float>(g.width) / ppu;
                        q.y1 = q.y0 + static_cast<float>(g.height) / ppu;
                        q.u0 = g.u0;
                        q.v0 = g.v0;
                        q.u1 = g.u1;
                        q.v1 = g.v1;
                        q.texture = g.texture;
                        q.color = run.color;
                        q.hasColor = run.hasColor;
                        q.sourceIndex = c.source;
                        q.line = static_cast<int>(k);
                        out.glyphs.push_back(q);
                    }
                }
                pen += static_cast<float>(m.advance[j]);
            }
            line.characterCount = static_cast<int>(out.characters.size()) - line.firstCharacter;
            out.lines.push_back(line);
        }
        out.width = widest / ppu;
        out.height = blockHeight / ppu;
        // Uses the same parse but a separate measurement at factor 1, so it does not change with
        // the best-fit size.
        const Vector2 preferred = Preferred(p, font, s);
        out.preferredWidth = preferred.x;
        out.preferredHeight = preferred.y;
    }
};

TextLayouter::TextLayouter(GlyphAtlas& atlas, std::size_t cacheCapacity)
    : atlas_(atlas),
      capacity_(std::max<std::size_t>(cacheCapacity, 1)),
      impl_(std::make_unique<Impl>()),
      generation_(atlas.Generation()) {}

TextLayouter::~TextLayouter() = default;

void TextLayouter::ClearCache() {
    // Results already handed out stay alive, since callers share ownership.
    impl_->cache.clear();
}

namespace {

const Font& FontOf(const TextSettings& s) {
    return s.font ? *s.font : *Font::Default();
}

}  // namespace

std::shared_ptr<const TextLayoutResult> TextLayouter::Layout(std::string_view text,
                                                             const TextSettings& settings) {
    if (atlas_.Generation() != generation_) {
        // The atlas was cleared: cached UVs point at pages that are gone.
        impl_->cache.clear();
        generation_ = atlas_.Generation();
    }
    const Font& font = FontOf(settings);
    Key key{std::string(text),
            font.Id(),
            settings.fontSize,
            settings.fontStyle,
            settings.size.x,
            settings.size.y,
            settings.alignment,
            settings.lineSpacing,
            settings.horizontalOverflow,
            settings.verticalOverflow,
            settings.richText,
            settings.bestFit,
            settings.minSize,
            settings.maxSize,
            settings.pixelsPerUnit};
    // Advances on every call, so no two entries have the same lastUse.
    ++clock_;
    auto it = impl_->cache.find(key);
    if (it != impl_->cache.end()) {
        ++hits_;
        it->second.lastUse = clock_;
        return it->second.result;
    }
    ++misses_;
    auto result = std::make_shared<TextLayoutResult>();
    // Non-positive values give an empty result, cached like any other, and are kept out of the
    // divisions in Build.
    if (settings.fontSize > 0 && settings.pixelsPerUnit > 0) {
        const Parsed parsed = impl_->Parse(text, settings);
        impl_->Build(parsed, font, settings, atlas_, *result);
    }
    if (impl_->cache.size() >= capacity_) {
        // Drop the older half: amortised constant cost, and recent texts stay.
        std::vector<std::uint64_t> uses;
        uses.reserve(impl_->cache.size());
        for (const auto& [k, e] : impl_->cache) uses.push_back(e.lastUse);
        std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
        // The cutoff entry goes too, so slightly more than half is removed: last uses 1, 2, 5 and
        // 9 give cutoff 5 and leave only 9. A cache of one entry is emptied.
        const std::uint64_t cutoff = uses[uses.size() / 2];
        std::erase_if(impl_->cache,
                      [cutoff](const auto& kv) { return kv.second.lastUse <= cutoff; });
    }
    // Inserted after the eviction, so the new entry cannot be among those dropped.
    impl_->cache.emplace(std::move(key), Entry{result, clock_});
    return result;
}

Vector2 TextLayouter::PreferredSize(std::string_view text, const TextSettings& settings) {
    if (settings.fontSize <= 0 || settings.pixelsPerUnit <= 0) return {};
    const Parsed parsed = impl_->Parse(text, settings);
    return impl_->Preferred(parsed, FontOf(settings), settings);
}

// Gives the set font size back when best fit is off.
int TextLayouter::FittedSize(std::string_view text, const TextSettings& settings) {
    if (settings.fontSize <= 0 || settings.pixelsPerUnit <= 0) return settings.fontSize;
    const Parsed parsed = impl_->Parse(text, settings);
    return impl_->FitSize(parsed, FontOf(settings), settings);
}

}  // namespace engine
