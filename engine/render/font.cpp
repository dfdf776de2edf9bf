/*
 * Finds font files through fontconfig, opens them with SDL_ttf and answers measuring and drawing
 * questions per code point. A font is an ordered list of faces: a code point goes to the first
 * face that has it, and to the first face of the list when none does. Opened faces are shared
 * between fonts through a registry of weak pointers, while each font remembers its own choice of
 * face. Each face has one SDL_ttf handle with one current size and style, so it must be switched
 * before it is asked anything; cached measurements avoid both the switch and the question.
 */
#include "engine/render/font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/asset_error.h"

namespace engine {
namespace {

// Counts cache misses that had to ask a face. Asking the same thing again leaves it unchanged,
// which shows whether the caches work.
std::uint64_t g_faceQueries = 0;

// The static keeps the first outcome, so a failed start is logged once and not tried again.
void EnsureTtf() {
    static const bool ok = [] {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Log::Error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
            return false;
        }
        return true;
    }();
    (void)ok;
}

FcConfig* g_fontConfig = nullptr;

// Loads the configuration on the first call; the result is null when fontconfig could not load it,
// and callers must check.
FcConfig* FontConfig() {
    static const bool loaded = [] {
        g_fontConfig = FcInitLoadConfigAndFonts();
        // Fontconfig keeps internal allocations until FcFini; release them at exit so leak
        // checkers stay quiet.
        std::atexit([] {
            // The configuration has to be released before FcFini tears down the library it belongs
            // to.
            if (g_fontConfig) FcConfigDestroy(g_fontConfig);
            g_fontConfig = nullptr;
            FcFini();
        });
        return true;
    }();
    (void)loaded;
    return g_fontConfig;
}

// Style in the low 8 bits, size in the next 16, code point above them. 'A' (65) at size 32 gives
// 65 * 2^24 + 32 * 2^8 plus the style's value. The mask keeps a large size out of the code point's
// bits.
std::uint64_t GlyphKey(char32_t cp, int size, FontStyle style) {
    return (static_cast<std::uint64_t>(cp) << 24) |
           (static_cast<std::uint64_t>(size & 0xFFFF) << 8) | static_cast<std::uint64_t>(style);
}

int TtfStyle(FontStyle style) {
    switch (style) {
        case FontStyle::Bold:
            return TTF_STYLE_BOLD;
        case FontStyle::Italic:
            return TTF_STYLE_ITALIC;
        case FontStyle::BoldAndItalic:
            return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
        default:
            return TTF_STYLE_NORMAL;
    }
}

}  // namespace

// One opened face. A single TTF_Font is switched between sizes and styles on demand (cheap in
// FreeType); everything measured is cached here, so switching happens only on cache misses.
struct Font::Face {
    FontFile file;
    int id = 0;
    TTF_Font* font = nullptr;
    int size = 0;
    // No SDL_ttf style has the value -1, so the first Use sets one.
    int style = -1;
    std::unordered_map<std::uint64_t, GlyphMetrics> glyphs;
    std::unordered_map<std::uint64_t, int> kerning;
    std::unordered_map<int, FontMetrics> metrics;
    std::unordered_map<char32_t, bool> provides;

    ~Face() {
        if (font) TTF_CloseFont(font);
    }

    // Call before measuring or drawing, as the handle answers for whatever size and style it was
    // left at. Sizes are held to 1..4096, so 0 becomes 1 and 5000 becomes 4096; the caches are
    // still keyed by the size the caller gave.
    void Use(int pixelSize, FontStyle fontStyle) {
        pixelSize = std::clamp(pixelSize, 1, 4096);
        if (pixelSize != size) {
            TTF_SetFontSize(font, pixelSize);
            size = pixelSize;
        }
        const int s = TtfStyle(fontStyle);
        if (s != style) {
            TTF_SetFontStyle(font, s);
            style = s;
        }
    }

    bool Provides(char32_t cp) {
        auto it = provides.find(cp);
        if (it != provides.end()) return it->second;
        ++g_faceQueries;
        const bool has = TTF_GlyphIsProvided32(font, cp) != 0;
        // A "no" is remembered as well, so a missing character costs one query per face.
        provides.emplace(cp, has);
        return has;
    }

    GlyphMetrics Glyph(char32_t cp, int pixelSize, FontStyle fontStyle) {
        const std::uint64_t key = GlyphKey(cp, pixelSize, fontStyle);
        auto it = glyphs.find(key);
        if (it != glyphs.end()) return it->second;
        ++g_faceQueries;
        Use(pixelSize, fontStyle);
        GlyphMetrics m;
        m.face = id;
        TTF_GlyphMetrics32(font, cp, &m.minX, &m.maxX, &m.minY, &m.maxY, &m.advance);
        glyphs.emplace(key, m);
        return m;
    }

    FontMetrics Metrics(int pixelSize) {
        auto it = metrics.find(pixelSize);
        if (it != metrics.end()) return it->second;
        ++g_faceQueries;
        Use(pixelSize, FontStyle::Normal);
        // SDL_ttf gives the descent as a negative number below the baseline; negated, -7 is stored
        // as 7.
        FontMetrics m{TTF_FontAscent(font), -TTF_FontDescent(font), TTF_FontLineSkip(font)};
        metrics.emplace(pixelSize, m);
        return m;
    }
};

// Interned faces: one per file and collection index, alive while a Font uses it.
namespace {
struct FaceRegistry {
    // Weak pointers let a face close with the last font that uses it. The expired entry stays and
    // is filled again when the file is next opened.
    std::map<std::pair<std::string, int>, std::weak_ptr<Font::Face>> faces;
    // Counts up only, so a file that is closed and reopened gets a new id and is not confused with
    // the earlier face.
    int nextId = 1;
};
FaceRegistry& Registry() {
    static FaceRegistry registry;
    return registry;
}
std::uint32_t g_nextFontId = 1;
}  // namespace

// Held per font and not per face, because the answer depends on the order of that font's list.
struct Font::FaceCache {
    std::unordered_map<char32_t, int> faceOf;
};

Font::Font(std::vector<std::shared_ptr<Face>> faces)
    : id_(g_nextFontId++), faces_(std::move(faces)), faceCache_(std::make_unique<FaceCache>()) {
    // Reads the member, since the parameter has been moved from by now.
    for (const auto& f : faces_) files_.push_back(f->file);
}

// Defined here because destroying the unique_ptr needs the complete FaceCache type.
Font::~Font() = default;

// Fontconfig answers with the nearest font it has, so the result may be of another family than the
// one asked for; the returned family is the name of the font found.
std::optional<FontFile> Font::Locate(std::string_view family, std::string_view language,
                                     bool bold) {
    FcConfig* config = FontConfig();
    if (!config) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    const std::string fam(family);
    if (!fam.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.c_str()));
    if (!language.empty()) {
        const std::string lang(language);
        FcLangSet* langs = FcLangSetCreate();
        FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang.c_str()));
        FcPatternAddLangSet(pattern, FC_LANG, langs);
        // The pattern holds its own copy of the language set.
        FcLangSetDestroy(langs);
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before the match: they add the configured aliases and fill in
    // the values left open.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FontFile> found;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FontFile f;
        // The string belongs to the match, so it is copied before the match is destroyed below.
        f.path = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) f.index = index;
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name) {
            f.family = reinterpret_cast<const char*>(name);
        }
        found = std::move(f);
    }
    FcPatternDestroy(match);
    return found;
}

// The order of the files is the order of preference. Throws AssetError when a file cannot be
// opened or the list is empty, so a font has at least one face.
std::shared_ptr<Font> Font::FromFiles(const std::vector<FontFile>& files) {
    EnsureTtf();
    std::vector<std::shared_ptr<Face>> faces;
    for (const FontFile& file : files) {
        if (std::any_of(faces.begin(), faces.end(),
                        [&](const auto& f) { return f->file == file; })) {
            continue;
        }
        // A new slot and an expired one both lock to null and lead to opening the file. If that
        // throws, the empty slot stays and the next call tries again.
        auto& slot = Registry().faces[{file.path, file.index}];
        std::shared_ptr<Face> face = slot.lock();
        if (!face) {
            TTF_Font* ttf = TTF_OpenFontIndex(file.path.c_str(), 16, file.index);
            if (!ttf)
                throw AssetError(file.path, std::string("cannot open the font: ") + TTF_GetError());
            face = std::make_shared<Face>();
            face->file = file;
            face->id = Registry().nextId++;
            face->font = ttf;
            // Must equal the size given to TTF_OpenFontIndex, because Use skips the switch when
            // the sizes agree.
            face->size = 16;
            TTF_SetFontHinting(ttf, TTF_HINTING_LIGHT);
            slot = face;
        }
        faces.push_back(std::move(face));
    }
    if (faces.empty()) throw AssetError("<font>", "no font file given");
    return std::shared_ptr<Font>(new Font(std::move(faces)));
}

std::shared_ptr<Font> Font::Create(const std::vector<std::string>& families) {
    std::vector<FontFile> files;
    for (const std::string& family : families) {
        if (auto f = Locate(family)) files.push_back(*f);
    }
    // The fallbacks follow the requested families, so they serve only characters those lack.
    // Several lookups may find the same file; FromFiles drops the repeats.
    if (auto f = Locate("sans-serif", "en")) files.push_back(*f);
    if (auto f = Locate("sans-serif", "ja")) files.push_back(*f);
    if (auto f = Locate("Noto Sans CJK JP", "ja")) files.push_back(*f);
    if (files.empty()) {
        std::string asked;
        for (const std::string& family : families)
            asked += (asked.empty() ? "font family \"" : ", \"") + family + "\"";
        throw AssetError(asked.empty() ? "the default font" : asked,
                         "no font found on this system (nor the fallbacks \"sans-serif\" and "
                         "\"Noto Sans CJK JP\"; is fontconfig set up?)");
    }
    return FromFiles(files);
}

std::shared_ptr<Font> Font::Default() {
    // Held for the rest of the run, which also keeps its faces open for other fonts to share.
    static std::shared_ptr<Font> font = Create({});
    return font;
}

std::shared_ptr<Font> Font::ForLanguage(std::string_view language) {
    if (language.empty()) return Default();
    std::vector<FontFile> files;
    if (auto f = Locate("sans-serif", language)) files.push_back(*f);
    // The default faces come after the language's own, so a character both have is drawn in the
    // form meant for that language.
    for (const FontFile& f : Default()->Files()) files.push_back(f);
    return FromFiles(files);
}

FontMetrics Font::Metrics(int pixelSize) const {
    // Line height comes from the first face alone, so a fallback character does not change the
    // spacing of a line.
    return faces_.front()->Metrics(pixelSize);
}

int Font::FaceIndexFor(char32_t cp) const {
    auto it = faceCache_->faceOf.find(cp);
    if (it != faceCache_->faceOf.end()) return it->second;
    int found = -1;
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i]->Provides(cp)) {
            found = static_cast<int>(i);
            break;
        }
    }
    // -1 is stored too, so a character that no face has is searched for once.
    faceCache_->faceOf.emplace(cp, found);
    return found;
}

const Font::Face& Font::FaceFor(char32_t cp, bool* provided) const {
    const int index = FaceIndexFor(cp);
    if (provided) *provided = index >= 0;
    return *faces_[index >= 0 ? index : 0];
}

GlyphMetrics Font::Glyph(char32_t cp, int pixelSize, FontStyle style) const {
    bool provided = false;
    // The font is const to its callers, but measuring fills the face's caches and may switch its
    // handle.
    Face& face = const_cast<Face&>(FaceFor(cp, &provided));
    GlyphMetrics m = face.Glyph(cp, pixelSize, style);
    // Set on the copy, since the cached entry belongs to a face that other fonts may share.
    m.provided = provided;
    return m;
}

int Font::Kerning(char32_t previous, char32_t cp, int pixelSize, FontStyle style) const {
    const int a = FaceIndexFor(previous), b = FaceIndexFor(cp);
    // Kerning is defined within one font file, so a pair from two faces, or one whose first
    // character has no face, gets none.
    if (a < 0 || a != b) return 0;
    Face& face = *faces_[a];
    // 21 + 21 + 16 + 2 bits: the pair, the size and the style.
    const std::uint64_t key = (static_cast<std::uint64_t>(previous & 0x1FFFFF) << 39) |
                              (static_cast<std::uint64_t>(cp & 0x1FFFFF) << 18) |
                              (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 2) |
                              static_cast<std::uint64_t>(style);
    auto it = face.kerning.find(key);
    if (it != face.kerning.end()) return it->second;
    ++g_faceQueries;
    face.Use(pixelSize, style);
    const int k = TTF_GetFontKerningSizeGlyphs32(face.font, previous, cp);
    face.kerning.emplace(key, k);
    return k;
}

GlyphBitmap Font::Rasterize(char32_t cp, int pixelSize, FontStyle style) const {
    Face& face = const_cast<Face&>(FaceFor(cp, nullptr));
    const GlyphMetrics m = face.Glyph(cp, pixelSize, style);
    // Needed even after Glyph, which returns a cached result without switching the handle.
    face.Use(pixelSize, style);
    GlyphBitmap out;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(face.font, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return out;
    SDL_LockSurface(s);
    // The glyph sits on the face's ascent line; the pen starts right of any negative bearing.
    int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
    // Blended glyphs have 32-bit pixels with alpha in the top byte: 0x80FFFFFF gives 0x80. The
    // pitch is in bytes, so the row offset is added before the cast to pixels.
    auto alphaAt = [&](int x, int y) {
        return static_cast<std::uint8_t>(
            reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(s->pixels) +
                                            y * s->pitch)[x] >>
            24);
    };
    // The box starts inside out (x0 at the width, x1 at -1) and closes around the pixels with any
    // alpha.
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    // For a blank glyph such as a space x1 is still -1, and the bitmap stays empty.
    if (x1 >= x0) {
        out.width = x1 - x0 + 1;
        out.height = y1 - y0 + 1;
        // With minX -2 the pen is at column 2 of the surface, so ink in column 0 gets offset -2.
        // With minX 3 nothing is subtracted, and ink in column 3 gets 3.
        out.offsetX = x0 - std::max(0, -m.minX);
        // Measured from the baseline with y down: ink that starts in row 5 under an ascent of 20
        // gets -15, that is 15 pixels above it.
        out.offsetY = y0 - TTF_FontAscent(face.font);
        out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                out.coverage[static_cast<std::size_t>(y) * out.width + x] = alphaAt(x0 + x, y0 + y);
            }
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

std::uint64_t Font::FaceQueries() {
    return g_faceQueries;
}

}  // namespace engine
