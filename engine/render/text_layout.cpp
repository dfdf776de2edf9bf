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

namespace engine {
namespace {

constexpr float kEpsilon = 0.01f;
constexpr int kMaxPixelSize = 2048;

struct RunStyle {
    Color color = Color::White();
    bool hasColor = false;
    float size = 0;  // units, before best-fit scaling
    FontStyle style = FontStyle::Normal;
};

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
bool IsInvisible(char32_t cp) {
    return IsNewline(cp) || IsSpace(cp) || cp < 0x20 || (cp >= 0x7F && cp < 0xA0) ||
           u_charType(static_cast<UChar32>(cp)) == U_FORMAT_CHAR;
}

// Decodes one UTF-8 sequence; malformed bytes become U+FFFD one at a time.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) {
        return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
    };
    auto bits = [&](std::size_t k) { return static_cast<char32_t>(s[k] & 0x3F); };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2 && cont(i + 1)) {
        char32_t c = (static_cast<char32_t>(b0 & 0x1F) << 6) | bits(i + 1);
        i += 2;
        return c;
    }
    if ((b0 & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
        char32_t c = (static_cast<char32_t>(b0 & 0x0F) << 12) | (bits(i + 1) << 6) | bits(i + 2);
        if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) {
            i += 3;
            return c;
        }
    }
    if ((b0 & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        char32_t c = (static_cast<char32_t>(b0 & 0x07) << 18) | (bits(i + 1) << 12) |
                     (bits(i + 2) << 6) | bits(i + 3);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            i += 4;
            return c;
        }
    }
    ++i;
    return 0xFFFD;
}

std::optional<Color> NamedColor(std::string_view name) {
    struct Named {
        const char* name;
        std::uint32_t rgba;
    };
    static constexpr Named kNames[] = {
        {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
        {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
        {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},     {"grey", 0x808080ff},
        {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
        {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
        {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
        {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
        {"white", 0xffffffff},   {"yellow", 0xffff00ff},
    };
    for (const Named& n : kNames) {
        if (name.size() == std::strlen(n.name) &&
            std::equal(name.begin(), name.end(), n.name, [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            })) {
            return Color::FromRGBA8(n.rgba >> 24, (n.rgba >> 16) & 0xFF, (n.rgba >> 8) & 0xFF,
                                    n.rgba & 0xFF);
        }
    }
    return std::nullopt;
}

std::optional<Color> ParseColor(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    if (v.empty()) return std::nullopt;
    if (v[0] != '#') return NamedColor(v);
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    std::uint8_t c[4] = {0, 0, 0, 255};
    for (std::size_t k = 0; k < v.size(); k += 2) {
        int value = 0;
        for (std::size_t d = k; d < k + 2; ++d) {
            const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(v[d])));
            int digit;
            if (ch >= '0' && ch <= '9') {
                digit = ch - '0';
            } else if (ch >= 'a' && ch <= 'f') {
                digit = ch - 'a' + 10;
            } else {
                return std::nullopt;
            }
            value = value * 16 + digit;
        }
        c[k / 2] = static_cast<std::uint8_t>(value);
    }
    return Color::FromRGBA8(c[0], c[1], c[2], c[3]);
}

std::optional<float> ParseSize(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    if (v.empty() || v.size() > 16) return std::nullopt;
    const std::string s(v);
    char* end = nullptr;
    const float f = std::strtof(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !(f > 0) || f > 10000) return std::nullopt;
    return f;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The text without its tags, each character with its style run, plus where lines may break.
struct Parsed {
    std::vector<Char> chars;
    std::vector<RunStyle> runs;
    std::vector<std::uint8_t> canBreakBefore;  // per character
};

class TagState {
  public:
    TagState(const TextSettings& s) : base_(s) {}

    // Applies `tag` (the text between < and >) if it is one we understand.
    bool Apply(std::string_view tag) {
        if (EqualsIgnoreCase(tag, "b")) return ++bold_, true;
        if (EqualsIgnoreCase(tag, "i")) return ++italic_, true;
        if (EqualsIgnoreCase(tag, "/b")) return bold_ > 0 && (--bold_, true);
        if (EqualsIgnoreCase(tag, "/i")) return italic_ > 0 && (--italic_, true);
        if (EqualsIgnoreCase(tag, "/color")) {
            if (colors_.empty()) return false;
            colors_.pop_back();
            return true;
        }
        if (EqualsIgnoreCase(tag, "/size")) {
            if (sizes_.empty()) return false;
            sizes_.pop_back();
            return true;
        }
        const std::size_t eq = tag.find('=');
        if (eq == std::string_view::npos) return false;
        const std::string_view name = tag.substr(0, eq), value = tag.substr(eq + 1);
        if (EqualsIgnoreCase(name, "color")) {
            auto c = ParseColor(value);
            if (!c) return false;
            colors_.push_back(*c);
            return true;
        }
        if (EqualsIgnoreCase(name, "size")) {
            auto v = ParseSize(value);
            if (!v) return false;
            sizes_.push_back(*v);
            return true;
        }
        return false;
    }

    RunStyle Current() const {
        RunStyle r;
        r.hasColor = !colors_.empty();
        if (r.hasColor) r.color = colors_.back();
        r.size = sizes_.empty() ? static_cast<float>(base_.fontSize) : sizes_.back();
        int style = static_cast<int>(base_.fontStyle);
        if (bold_ > 0) style |= static_cast<int>(FontStyle::Bold);
        if (italic_ > 0) style |= static_cast<int>(FontStyle::Italic);
        r.style = static_cast<FontStyle>(style);
        return r;
    }

  private:
    const TextSettings& base_;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    int bold_ = 0, italic_ = 0;
};

struct LineRange {
    int begin = 0, end = 0;  // characters, the newline excluded
    int width = 0;           // pixels, trailing spaces excluded
    bool forced = false;     // a word had to be split
};

struct Measured {
    std::vector<int> pixelSize, advance, kerning;
    int basePixelSize = 1;
    int missing = 0;
};

int PixelSize(float units, float factor, float ppu) {
    return std::clamp(static_cast<int>(std::lround(units * factor * ppu)), 1, kMaxPixelSize);
}

}  // namespace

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
        if (U_FAILURE(status)) {
            lineBreaks.reset();
            Log::Error(std::string("ICU line breaking unavailable: ") + u_errorName(status));
        }
    }

    Parsed Parse(std::string_view text, const TextSettings& s) {
        Parsed p;
        TagState tags(s);
        p.runs.push_back(tags.Current());
        std::size_t i = 0;
        while (i < text.size()) {
            if (s.richText && text[i] == '<') {
                const std::size_t close = text.find('>', i + 1);
                if (close != std::string_view::npos && close - i <= 64 &&
                    tags.Apply(text.substr(i + 1, close - i - 1))) {
                    p.runs.push_back(tags.Current());
                    i = close + 1;
                    continue;
                }
            }
            const int source = static_cast<int>(i);
            const char32_t cp = NextCodepoint(text, i);
            if (cp == U'\r') continue;  // "\r\n" is one break; a lone CR shows nothing
            p.chars.push_back(Char{cp, source, static_cast<int>(p.runs.size()) - 1});
        }
        FindBreaks(p);
        return p;
    }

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
        lineBreaks->setText(u);
        for (int32_t pos = lineBreaks->next(); pos != icu::BreakIterator::DONE;
             pos = lineBreaks->next()) {
            if (pos > 0 && pos < u.length()) p.canBreakBefore[charAt[pos]] = 1;
        }
    }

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
                if (m.pixelSize[i - 1] == px && p.runs[prev.run].style == run.style &&
                    !IsInvisible(prev.cp)) {
                    m.kerning[i] = font.Kerning(prev.cp, c.cp, px, run.style);
                }
            }
        }
        return m;
    }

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
            if (wrap && i > begin && !IsSpace(cp) && pen + step > maxWidth + kEpsilon) {
                if (lastBreak > begin) {
                    emit(begin, lastBreak, false);
                    begin = lastBreak;
                    pen = span(begin, i);
                    step = m.advance[i] + (i > begin ? m.kerning[i] : 0);
                }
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
        if (line.begin == line.end) {
            include(line.begin < static_cast<int>(m.pixelSize.size()) ? m.pixelSize[line.begin]
                                                                      : m.basePixelSize);
        }
        return box;
    }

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
        const int lo = std::max(1, std::min(s.minSize, s.maxSize));
        const int hi = std::max(lo, s.maxSize);
        if (Fits(p, font, s, hi)) return hi;
        // Largest fitting size in [lo, hi): fitting shrinks with size, so bisect.
        int good = lo, bad = hi;
        if (!Fits(p, font, s, lo)) return lo;
        while (bad - good > 1) {
            const int mid = good + (bad - good) / 2;
            (Fits(p, font, s, mid) ? good : bad) = mid;
        }
        return good;
    }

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
        const float hAlign = (anchor % 3) * 0.5f, vAlign = (anchor / 3) * 0.5f;
        // Whole pixels keep glyphs on the raster grid they were drawn for.
        const float offsetY = std::round((rectH - blockHeight) * vAlign);
        float widest = 0;
        for (std::size_t k = 0; k < placed.size(); ++k) {
            const Placed& pl = placed[k];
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
    ++clock_;
    auto it = impl_->cache.find(key);
    if (it != impl_->cache.end()) {
        ++hits_;
        it->second.lastUse = clock_;
        return it->second.result;
    }
    ++misses_;
    auto result = std::make_shared<TextLayoutResult>();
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
        const std::uint64_t cutoff = uses[uses.size() / 2];
        std::erase_if(impl_->cache,
                      [cutoff](const auto& kv) { return kv.second.lastUse <= cutoff; });
    }
    impl_->cache.emplace(std::move(key), Entry{result, clock_});
    return result;
}

Vector2 TextLayouter::PreferredSize(std::string_view text, const TextSettings& settings) {
    if (settings.fontSize <= 0 || settings.pixelsPerUnit <= 0) return {};
    const Parsed parsed = impl_->Parse(text, settings);
    return impl_->Preferred(parsed, FontOf(settings), settings);
}

int TextLayouter::FittedSize(std::string_view text, const TextSettings& settings) {
    if (settings.fontSize <= 0 || settings.pixelsPerUnit <= 0) return settings.fontSize;
    const Parsed parsed = impl_->Parse(text, settings);
    return impl_->FitSize(parsed, FontOf(settings), settings);
}

}  // namespace engine
