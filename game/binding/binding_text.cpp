/*
 * Turns bindable values into text. Scalars and date-times go straight to Number, which asks the
 * engine for the text and retries with a fallback when the format is rejected. Colours, vectors,
 * rotations and rectangles are written one float at a time through Part, which fixes the culture
 * and supplies a default precision. Bounds are built from two Vector3 texts, and optional text
 * bypasses formatting.
 */
#include "game/binding/binding_text.h"

#include "engine/core/log.h"
#include "engine/platform/format.h"

namespace game {

using engine::Culture;

namespace {
// A format that does not fit the value (a typo in a scene) must not end the game: it is
// logged, and the value shows in its default form.
std::string Number(const engine::FormatArg& v, std::string_view format, const Culture& c,
                   std::string_view fallback = {}) {
    try {
        // The fallback stands in for an empty format as well as for a rejected one.
        return engine::ToString(v, format.empty() ? fallback : format, c);
    } catch (const engine::FormatError& e) {
        engine::Log::Info("BindingText.Format failed: FormatError: " + std::string(e.what()));
        // Runs outside the try, so a fallback must itself suit the value: F3 and F2 are only
        // paired with floats, and the other callers leave it empty.
        return engine::ToString(v, fallback, c);
    }
}

// One component of a colour or vector: invariant culture, a fixed precision by default.
std::string Part(float v, std::string_view format, std::string_view fallback) {
    // Built on the first call and shared afterwards. A fixed culture keeps decimal commas from
    // mixing with the commas between components.
    static const Culture invariant = Culture::Invariant();
    return Number(engine::FormatArg(v), format, invariant, fallback);
}

constexpr std::string_view kColorPrecision = "F3";
constexpr std::string_view kVectorPrecision = "F2";

// Takes two to four components from the callers below. With an empty format, 1 and 2.5 become
// "(1.00, 2.50)".
std::string Joined(std::initializer_list<float> parts, std::string_view format) {
    std::string out = "(";
    bool first = true;
    for (float p : parts) {
        if (!first) out += ", ";
        out += Part(p, format, kVectorPrecision);
        first = false;
    }
    return out + ")";
}
}  // namespace

// No fallback is passed, so an empty or rejected format ends as the engine's default form in the
// caller's culture. The other number overloads work the same way.
std::string BindingText::Format(std::int32_t v, std::string_view format, const Culture& c) {
    return Number(v, format, c);
}

std::string BindingText::Format(std::int64_t v, std::string_view format, const Culture& c) {
    return Number(v, format, c);
}

std::string BindingText::Format(float v, std::string_view format, const Culture& c) {
    return Number(v, format, c);
}

std::string BindingText::Format(double v, std::string_view format, const Culture& c) {
    return Number(v, format, c);
}

// Format and culture play no part here, and an absent value is returned as absent, not as empty
// text.
std::optional<std::string> BindingText::Format(const std::optional<std::string>& v,
                                               std::string_view, const Culture&) {
    return v;
}

// The culture argument is ignored. The current one is looked up on each call, so a text stream
// follows a culture change from its next text on.
std::string BindingText::Format(engine::DateTime v, std::string_view format, const Culture&) {
    return Number(engine::FormatArg(v), format, Culture::Current());
}

// The format applies to each component separately, so one that does not fit is logged four times
// for a single colour.
std::string BindingText::Format(engine::Color v, std::string_view format, const Culture&) {
    return "RGBA(" + Part(v.r, format, kColorPrecision) + ", " +
           Part(v.g, format, kColorPrecision) + ", " + Part(v.b, format, kColorPrecision) + ", " +
           Part(v.a, format, kColorPrecision) + ")";
}

std::string BindingText::Format(engine::Vector2 v, std::string_view format, const Culture&) {
    return Joined({v.x, v.y}, format);
}

std::string BindingText::Format(engine::Vector3 v, std::string_view format, const Culture&) {
    return Joined({v.x, v.y, v.z}, format);
}

std::string BindingText::Format(engine::Vector4 v, std::string_view format, const Culture&) {
    return Joined({v.x, v.y, v.z, v.w}, format);
}

std::string BindingText::Format(engine::Quaternion v, std::string_view format, const Culture&) {
    return Joined({v.x, v.y, v.z, v.w}, format);
}

std::string BindingText::Format(const engine::Rect& v, std::string_view format, const Culture&) {
    return "(x:" + Part(v.x, format, kVectorPrecision) +
           ", y:" + Part(v.y, format, kVectorPrecision) +
           ", width:" + Part(v.width, format, kVectorPrecision) +
           ", height:" + Part(v.height, format, kVectorPrecision) + ")";
}

// The culture is only handed on: the Vector3 overload ignores it, so both parts come out in the
// invariant culture.
std::string BindingText::Format(const engine::Bounds& v, std::string_view format,
                                const Culture& c) {
    return "Center: " + Format(v.center, format, c) + ", Extents: " + Format(v.extents, format, c);
}

}  // namespace game
