#pragma once
// Text forms of bindable values. Numbers use the given culture; date-times the current
// culture; colours, vectors, rotations, rectangles and bounds the invariant culture, with each
// component formatted by `format` (F3 for colours and F2 for the others when it is empty).
// A format that does not apply to the value (D of a float, a malformed pattern) is logged and
// the value is given as with an empty format; nothing is thrown.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"
#include "engine/core/math.h"
#include "engine/platform/culture.h"

namespace game {

class BindingText {
  public:
    static std::string Format(std::int32_t v, std::string_view format, const engine::Culture& c);
    static std::string Format(std::int64_t v, std::string_view format, const engine::Culture& c);
    static std::string Format(float v, std::string_view format, const engine::Culture& c);
    static std::string Format(double v, std::string_view format, const engine::Culture& c);
    // The text itself, absent stays absent.
    static std::optional<std::string> Format(const std::optional<std::string>& v,
                                             std::string_view format, const engine::Culture& c);
    static std::string Format(engine::DateTime v, std::string_view format,
                              const engine::Culture& c);
    // "RGBA(r, g, b, a)"
    static std::string Format(engine::Color v, std::string_view format, const engine::Culture& c);
    // "(x, y)", "(x, y, z)", "(x, y, z, w)"
    static std::string Format(engine::Vector2 v, std::string_view format, const engine::Culture& c);
    static std::string Format(engine::Vector3 v, std::string_view format, const engine::Culture& c);
    static std::string Format(engine::Vector4 v, std::string_view format, const engine::Culture& c);
    static std::string Format(engine::Quaternion v, std::string_view format,
                              const engine::Culture& c);
    // "(x:0, y:0, width:0, height:0)"
    static std::string Format(const engine::Rect& v, std::string_view format,
                              const engine::Culture& c);
    // "Center: (x, y, z), Extents: (x, y, z)"
    static std::string Format(const engine::Bounds& v, std::string_view format,
                              const engine::Culture& c);
};

}  // namespace game
