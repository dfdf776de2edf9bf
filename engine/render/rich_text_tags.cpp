/*
 * Reads markup tags for bold, italic, colour and size out of text and tracks the style they add up
 * to. Consume recognises one tag at a position, Apply updates the open-tag state, and Current
 * combines that state with the base size and style. Bold and italic are counters while colours and
 * sizes are stacks, all independent, so tags of different kinds may close in any order. A tag that
 * is refused leaves the state untouched.
 */
#include "engine/render/rich_text_tags.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/utf8.h"

namespace engine {
namespace {

// Matches without regard to case and unpacks 0xRRGGBBAA: brown, 0xa52a2aff, becomes 165, 42, 42,
// 255. An unlisted name gives nullopt.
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
        if (ascii::EqualsIgnoreCase(name, n.name)) {
            return Color::FromRGBA8(n.rgba >> 24, (n.rgba >> 16) & 0xFF, (n.rgba >> 8) & 0xFF,
                                    n.rgba & 0xFF);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Color> ParseRichTextColor(std::string_view v) {
    // Strips one pair of matching quotes. The length test keeps a lone quote character, which is
    // both front and back, from making size() - 2 wrap around.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    if (v.empty()) return std::nullopt;
    if (v[0] != '#') return NamedColor(v);
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    // Alpha starts opaque, so six digits suffice and eight override it.
    std::uint8_t c[4] = {0, 0, 0, 255};
    for (std::size_t k = 0; k < v.size(); k += 2) {
        int value = 0;
        for (std::size_t d = k; d < k + 2; ++d) {
            const char ch = ascii::ToLower(v[d]);
            int digit;
            if (ch >= '0' && ch <= '9') {
                digit = ch - '0';
            } else if (ch >= 'a' && ch <= 'f') {
                digit = ch - 'a' + 10;
            } else {
                return std::nullopt;
            }
            // Two hex digits build one byte: in #ff8000 the pair 80 gives 8, then 8 * 16 + 0 =
            // 128.
            value = value * 16 + digit;
        }
        c[k / 2] = static_cast<std::uint8_t>(value);
    }
    return Color::FromRGBA8(c[0], c[1], c[2], c[3]);
}

std::optional<float> ParseRichTextSize(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    if (v.empty() || v.size() > 16) return std::nullopt;
    // strtof needs a terminated string, which a view does not promise, hence the copy; the length
    // limit above keeps it small.
    const std::string s(v);
    char* end = nullptr;
    const float f = std::strtof(s.c_str(), &end);
    // The whole text must be a number, so 12px fails. Writing !(f > 0) also rejects NaN, and the
    // upper bound rejects infinity.
    if (end != s.c_str() + s.size() || !(f > 0) || f > 10000) return std::nullopt;
    return f;
}

// Returns how many characters the tag takes up, brackets included, or 0 when there is no valid tag
// at this position. For <b> the closing bracket is 2 further on, so the result is 3.
std::size_t RichTextTags::Consume(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '<') return 0;
    const std::size_t close = text.find('>', at + 1);
    if (close == std::string_view::npos || close - at + 1 > kMaxTagLength) return 0;
    return Apply(text.substr(at + 1, close - at - 1)) ? close - at + 1 : 0;
}

bool RichTextTags::Apply(std::string_view tag) {
    if (ascii::EqualsIgnoreCase(tag, "b")) return ++bold_, true;
    if (ascii::EqualsIgnoreCase(tag, "i")) return ++italic_, true;
    // A closing tag with nothing open is refused, so the counters never go below zero.
    if (ascii::EqualsIgnoreCase(tag, "/b")) return bold_ > 0 && (--bold_, true);
    if (ascii::EqualsIgnoreCase(tag, "/i")) return italic_ > 0 && (--italic_, true);
    if (ascii::EqualsIgnoreCase(tag, "/color")) {
        if (colors_.empty()) return false;
        colors_.pop_back();
        return true;
    }
    if (ascii::EqualsIgnoreCase(tag, "/size")) {
        if (sizes_.empty()) return false;
        sizes_.pop_back();
        return true;
    }
    // The split is at the first equals sign and nothing is trimmed, so a space before it makes the
    // name unknown.
    const std::size_t eq = tag.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view name = tag.substr(0, eq), value = tag.substr(eq + 1);
    if (ascii::EqualsIgnoreCase(name, "color")) {
        auto c = ParseRichTextColor(value);
        if (!c) return false;
        colors_.push_back(*c);
        return true;
    }
    if (ascii::EqualsIgnoreCase(name, "size")) {
        auto v = ParseRichTextSize(value);
        if (!v) return false;
        sizes_.push_back(*v);
        return true;
    }
    return false;
}

RichTextStyle RichTextTags::Current() const {
    RichTextStyle r;
    r.hasColor = !colors_.empty();
    if (r.hasColor) r.color = colors_.back();
    // The innermost open size wins, and closing it brings back the one outside it or the base
    // size.
    r.size = sizes_.empty() ? static_cast<float>(baseSize_) : sizes_.back();
    // Tags only add style bits to the base, so closing a bold tag cannot remove bold that the base
    // style already has.
    int style = static_cast<int>(baseStyle_);
    if (bold_ > 0) style |= static_cast<int>(FontStyle::Bold);
    if (italic_ > 0) style |= static_cast<int>(FontStyle::Italic);
    r.style = static_cast<FontStyle>(style);
    return r;
}

}  // namespace engine
