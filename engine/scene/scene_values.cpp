/*
 * Converts between JSON and engine values: the `Read` overloads check the shape of a value before
 * storing it, and the `Write` overloads build the form that `Read` accepts back. The readers lean
 * on a few private helpers, `Number`, `Numbers` and `Whole`, which end in `Fail` when the shape is
 * wrong, so a bad value surfaces as `std::invalid_argument` and not as a default. Composite
 * readers call the simpler ones, as `Bounds` does with `Vector3`. No state is kept between calls.
 */
#include "engine/scene/scene_values.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

// Being `[[noreturn]]` matters: `Whole` ends in a call to this with no return value after it. A
// three-element array given for a `Vector2` yields "expected [x, y], got an array of 3".
[[noreturn]] void Fail(std::string expected, const SceneJson& j) {
    throw std::invalid_argument("expected " + expected + ", got " + SceneValues::Describe(j));
}

float Number(const SceneJson& j, const char* expected) {
    if (!j.is_number()) Fail(expected, j);
    return j.get<float>();
}

// Fills `out` from an array of numbers whose length is one of [minLen, maxLen].
template <std::size_t N>
std::size_t Numbers(const SceneJson& j, float (&out)[N], std::size_t minLen, const char* expected) {
    // The array size `N` is the upper limit, and this test runs before any write, so `out` cannot
    // be overrun. With a shorter array the remaining elements keep what the caller put there,
    // which is how optional components get their defaults.
    if (!j.is_array() || j.size() < minLen || j.size() > N) Fail(expected, j);
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) Fail(expected, j);
        out[i] = j[i].get<float>();
    }
    return j.size();
}

// Accepts any JSON spelling of a whole number that fits `Int`: 3 and 3.0 both give 3, 3.5 is
// refused as not whole, and 3000000000 is out of range for 32 bits, whose maximum is 2147483647.
template <class Int>
Int Whole(const SceneJson& j) {
    constexpr auto lo = std::numeric_limits<Int>::min();
    constexpr auto hi = std::numeric_limits<Int>::max();
    // Unsigned has to be tested first, because `is_number_integer` is also true for unsigned
    // values. Read as signed, a number above the 64-bit signed maximum would turn negative.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) throw std::invalid_argument("out of range");
        return static_cast<Int>(u);
    }
    if (j.is_number_integer()) {
        auto i = j.get<std::int64_t>();
        if (i < lo || i > hi) throw std::invalid_argument("out of range");
        return static_cast<Int>(i);
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // NaN differs from itself, so it is refused here too. Infinity equals its own truncation
        // and is caught by the range test that follows.
        if (std::trunc(d) != d) Fail("a whole number", j);
        if (d < static_cast<double>(lo) || d > static_cast<double>(hi))
            throw std::invalid_argument("out of range");
        return static_cast<Int>(d);
    }
    Fail("a whole number", j);
}

// Returns 0 to 15, or -1 for a character that is not a hex digit; `ParseHexColor` relies on the
// negative value to reject the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string SceneValues::Describe(const SceneJson& j) {
    switch (j.type()) {
        case SceneJson::value_t::null:
            return "null";
        case SceneJson::value_t::boolean:
            return "a bool";
        case SceneJson::value_t::string:
            // `dump` keeps the quotes, so the text "3" and the number 3 look different in a
            // message.
            return "the text " + j.dump();
        case SceneJson::value_t::number_integer:
        case SceneJson::value_t::number_unsigned:
        case SceneJson::value_t::number_float:
            return "the number " + j.dump();
        case SceneJson::value_t::array:
            return "an array of " + std::to_string(j.size());
        case SceneJson::value_t::object:
            return "an object";
        default:
            return "an unusable value";
    }
}

void SceneValues::Read(const SceneJson& j, bool& v) {
    // Numbers are not taken as truth values: 0 and 1 are refused.
    if (!j.is_boolean()) Fail("true or false", j);
    v = j.get<bool>();
}
void SceneValues::Read(const SceneJson& j, std::int32_t& v) {
    v = Whole<std::int32_t>(j);
}
void SceneValues::Read(const SceneJson& j, std::int64_t& v) {
    v = Whole<std::int64_t>(j);
}
void SceneValues::Read(const SceneJson& j, float& v) {
    v = Number(j, "a number");
}
void SceneValues::Read(const SceneJson& j, double& v) {
    // Does its own check instead of calling `Number`, which would round the value to float
    // precision on the way.
    if (!j.is_number()) Fail("a number", j);
    v = j.get<double>();
}
void SceneValues::Read(const SceneJson& j, std::string& v) {
    if (!j.is_string()) Fail("a text", j);
    v = j.get_ref<const std::string&>();
}
void SceneValues::Read(const SceneJson& j, std::optional<std::string>& v) {
    // Null clears whatever `v` held before, which keeps an absent text distinct from an empty one.
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) Fail("a text or null", j);
    v = j.get_ref<const std::string&>();
}
void SceneValues::Read(const SceneJson& j, Vector2& v) {
    // Can stay uninitialised because the minimum length equals the array size: either both
    // elements are filled or `Numbers` throws.
    float n[2];
    Numbers(j, n, 2, "[x, y]");
    v = {n[0], n[1]};
}
void SceneValues::Read(const SceneJson& j, Vector3& v) {
    // The zeros supply z when only two numbers are given: [5, 6] becomes (5, 6, 0).
    float n[3] = {0, 0, 0};
    Numbers(j, n, 2, "[x, y] or [x, y, z]");
    v = {n[0], n[1], n[2]};
}
void SceneValues::Read(const SceneJson& j, Vector4& v) {
    float n[4];
    Numbers(j, n, 4, "[x, y, z, w]");
    v = {n[0], n[1], n[2], n[3]};
}
void SceneValues::Read(const SceneJson& j, Vector2Int& v) {
    if (!j.is_array() || j.size() != 2) Fail("[x, y] of whole numbers", j);
    v.x = Whole<std::int32_t>(j[0]);
    v.y = Whole<std::int32_t>(j[1]);
}
void SceneValues::Read(const SceneJson& j, Color& v) {
    if (j.is_string()) {
        auto c = ParseHexColor(j.get_ref<const std::string&>());
        if (!c) Fail("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
        v = *c;
        return;
    }
    // Alpha starts at 1, so [r, g, b] is opaque; the other three are always overwritten, since at
    // least three numbers are required.
    float n[4] = {0, 0, 0, 1};
    Numbers(j, n, 3, "a colour [r, g, b, a] or \"#RRGGBB[AA]\"");
    v = {n[0], n[1], n[2], n[3]};
}
void SceneValues::Read(const SceneJson& j, Rect& v) {
    float n[4];
    Numbers(j, n, 4, "[x, y, width, height]");
    v = {n[0], n[1], n[2], n[3]};
}
void SceneValues::Read(const SceneJson& j, Quaternion& v) {
    float n[4];
    Numbers(j, n, 4, "a quaternion [x, y, z, w]");
    v = {n[0], n[1], n[2], n[3]};
}
void SceneValues::Read(const SceneJson& j, Bounds& v) {
    // Exactly two keys, both of them known, means an extra or misspelt key is reported instead of
    // being ignored.
    if (!j.is_object() || j.size() != 2 || !j.contains("center") || !j.contains("extents"))
        Fail("{\"center\": [x, y, z], \"extents\": [x, y, z]}", j);
    Read(j["center"], v.center);
    Read(j["extents"], v.extents);
}

// A name is stored as its index in `names`; the match is exact, including case, and the first of
// two equal names wins. A number is stored without comparing it to `names`, so a value beyond the
// list is kept as it is.
void SceneValues::ReadEnum(const SceneJson& j, std::int64_t& v,
                           const std::vector<std::string_view>& names) {
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == text) {
                v = static_cast<std::int64_t>(i);
                return;
            }
        std::string list;
        // Joins the names with commas, so the message shows the accepted choices.
        for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
        throw std::invalid_argument(
            names.empty() ? "this enum has no names: give a number, not \"" + text + "\""
                          : "\"" + text + "\" is not one of " + list);
    }
    if (!j.is_number()) Fail("an enum name or number", j);
    v = Whole<std::int64_t>(j);
}

std::optional<Color> SceneValues::ParseHexColor(std::string_view text) {
    // Only these lengths pass, which gives the loop below complete digit pairs: three for 7
    // characters, four for 9.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha is preset to 255, so the short form is opaque.
    std::uint8_t c[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // `i` steps over pairs, so `i / 2` is the channel. In "#FF8000" the middle pair gives 8 *
        // 16 + 0 = 128, and the result is 255, 128, 0, 255.
        c[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color::FromRGBA8(c[0], c[1], c[2], c[3]);
}

SceneJson SceneValues::Write(const std::optional<std::string>& v) {
    return v ? SceneJson(*v) : SceneJson(nullptr);
}
SceneJson SceneValues::Write(Vector2 v) {
    return SceneJson::array({v.x, v.y});
}
SceneJson SceneValues::Write(Vector3 v) {
    return SceneJson::array({v.x, v.y, v.z});
}
SceneJson SceneValues::Write(Vector4 v) {
    return SceneJson::array({v.x, v.y, v.z, v.w});
}
SceneJson SceneValues::Write(Vector2Int v) {
    return SceneJson::array({v.x, v.y});
}
// Always writes four numbers and never the hex form, so components are not rounded to 8 bits.
SceneJson SceneValues::Write(Color v) {
    return SceneJson::array({v.r, v.g, v.b, v.a});
}
SceneJson SceneValues::Write(const Rect& v) {
    return SceneJson::array({v.x, v.y, v.width, v.height});
}
SceneJson SceneValues::Write(Quaternion v) {
    return SceneJson::array({v.x, v.y, v.z, v.w});
}
SceneJson SceneValues::Write(const Bounds& v) {
    SceneJson j = SceneJson::object();
    j["center"] = Write(v.center);
    j["extents"] = Write(v.extents);
    return j;
}
// The inverse of `ReadEnum`: with two names, 1 is written as the second name, while 5 or -1 has no
// name and is written as a number, which `ReadEnum` takes back unchanged.
SceneJson SceneValues::WriteEnum(std::int64_t v, const std::vector<std::string_view>& names) {
    if (v >= 0 && static_cast<std::size_t>(v) < names.size())
        return std::string(names[static_cast<std::size_t>(v)]);
    return v;
}

}  // namespace engine
