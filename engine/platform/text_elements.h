#pragma once
// User-perceived characters (extended grapheme clusters, "text elements"): a base character
// with its combining marks, an emoji with its modifiers or joiners, a flag. UTF-8 in and out.

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

class TextElements {
  public:
    // The elements in order, as views into `text`. Bytes that are not UTF-8 each count as
    // one element.
    static std::vector<std::string_view> Split(std::string_view text);
    static size_t Count(std::string_view text);
    // The byte offsets where elements begin, then text.size().
    static std::vector<size_t> Boundaries(std::string_view text);

    // Length in UTF-16 code units, for limits counted the way phone text fields count.
    static size_t Utf16Length(std::string_view text);
    // The first code point of `text`; U+FFFD when it is not UTF-8, 0 when empty.
    static char32_t FirstCodePoint(std::string_view text);
};

}  // namespace engine
