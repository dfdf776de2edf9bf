#pragma once
// The rich-text tags of texts: <b>, <i>, <color=...>, <size=...> and their closing forms.
// Tags nest; a closing tag with nothing open, an unknown tag or a bad value is not a tag and
// shows as typed.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font.h"

namespace engine {

// The style the open tags give the characters that follow them.
struct RichTextStyle {
    Color color = Color::White();
    bool hasColor = false;  // a <color> is open
    float size = 0;         // units, before best-fit scaling
    FontStyle style = FontStyle::Normal;
};

class RichTextTags {
  public:
    // The longest tag looked for, "<" and ">" included.
    static constexpr std::size_t kMaxTagLength = 65;

    RichTextTags(int baseSize, FontStyle baseStyle) : baseSize_(baseSize), baseStyle_(baseStyle) {}

    // At byte `at` of `text`: the length of the tag there, applied, or 0 when none starts there.
    std::size_t Consume(std::string_view text, std::size_t at);
    // Applies `tag` (the text between < and >) if it is one we understand.
    bool Apply(std::string_view tag);
    RichTextStyle Current() const;

  private:
    int baseSize_;
    FontStyle baseStyle_;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    int bold_ = 0, italic_ = 0;
};

// "#RRGGBB", "#RRGGBBAA" or a colour name ("red"), optionally quoted.
std::optional<Color> ParseRichTextColor(std::string_view value);
// A positive size up to 10000, optionally quoted.
std::optional<float> ParseRichTextSize(std::string_view value);

}  // namespace engine
