#pragma once
// Fonts: font files found through fontconfig, loaded with SDL_ttf, tried in order so that one
// string can mix scripts (Latin from a sans-serif face, Japanese from a CJK face). All sizes are
// in pixels: text is measured and rasterised at the pixel size it is shown at. Glyph metrics and
// kerning are cached per face, size and style; the rasterised pixels live in a GlyphAtlas.
//
// Faces are shared by every Font that names the same file, so their caches are too. Main thread
// only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FontFile {
    std::string path;
    int index = 0;       // face inside a collection (.ttc)
    std::string family;  // as fontconfig names it; informational
    bool operator==(const FontFile& o) const { return path == o.path && index == o.index; }
};

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// Of the first face in the chain, in pixels. `descent` is positive (below the baseline).
struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int lineHeight = 0;
};

// One glyph at one pixel size, in pixels, y up from the baseline (as fonts describe them).
struct GlyphMetrics {
    int advance = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    int face = 0;           // global face id (shared between fonts), for atlas keys
    bool provided = false;  // false: no face in the chain has it (drawn as the missing box)
};

// A rasterised glyph: coverage in 0..255, `width` × `height`, rows top to bottom; its top-left
// corner is at (offsetX, offsetY) from the pen on the baseline, y down. Blank glyphs are 0 × 0.
struct GlyphBitmap {
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    std::vector<std::uint8_t> coverage;
};

class Font {
  public:
    // The file fontconfig picks for a family (a name or an alias such as "sans-serif"), a
    // language ("en", "ja", or empty for any) and a weight. Fontconfig always suggests its
    // closest match; nullopt only when it has no font at all.
    static std::optional<FontFile> Locate(std::string_view family, std::string_view language = {},
                                          bool bold = false);

    // `families` in order, then the fallbacks (sans-serif, a Japanese-capable sans-serif), with
    // files that fontconfig resolves to more than once kept once. Throws AssetError when no
    // usable face is found at all.
    static std::shared_ptr<Font> Create(const std::vector<std::string>& families);
    // Exactly these files, in order; throws AssetError naming a file that cannot be opened.
    static std::shared_ptr<Font> FromFiles(const std::vector<FontFile>& files);
    // Shared default: sans-serif for Latin, then a CJK face for Japanese.
    static std::shared_ptr<Font> Default();
    // The default chain with a face suited to `language` first ("ja" puts the Japanese face
    // first, so its Latin letters match its kana).
    static std::shared_ptr<Font> ForLanguage(std::string_view language);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Unique per Font object; used in cache keys.
    std::uint32_t Id() const { return id_; }
    const std::vector<FontFile>& Files() const { return files_; }

    FontMetrics Metrics(int pixelSize) const;
    // The index in the chain of the first face that has `codepoint`, or -1.
    int FaceIndexFor(char32_t codepoint) const;
    GlyphMetrics Glyph(char32_t codepoint, int pixelSize, FontStyle style) const;
    // Kerning in pixels between two glyphs; 0 when they come from different faces.
    int Kerning(char32_t previous, char32_t codepoint, int pixelSize, FontStyle style) const;
    // Renders the glyph (for the atlas: call once per glyph, keep the result).
    GlyphBitmap Rasterize(char32_t codepoint, int pixelSize, FontStyle style) const;

    // Face lookups that reached SDL_ttf, for tests of the caches.
    static std::uint64_t FaceQueries();

    struct Face;  // opaque: one opened font file, shared between fonts

  private:
    explicit Font(std::vector<std::shared_ptr<Face>> faces);
    const Face& FaceFor(char32_t codepoint, bool* provided) const;

    std::uint32_t id_;
    std::vector<FontFile> files_;
    std::vector<std::shared_ptr<Face>> faces_;
    struct FaceCache;
    std::unique_ptr<FaceCache> faceCache_;
};

}  // namespace engine
