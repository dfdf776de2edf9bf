#pragma once
// Date arithmetic that never throws, bit packing and the text checks shared by the framework.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/time_span.h"

namespace game {

class CSharpExtension {
  public:
    // date_time + span, saturating at the smallest and largest date; the kind is kept and a
    // zero span returns the value unchanged.
    static engine::DateTime AddNoException(engine::DateTime dateTime, engine::TimeSpan span);

    // Bit i goes to byte i / 8 at bit i % 8 (least significant first); the last byte is padded
    // with zeros. Absent in, absent out.
    static std::optional<std::vector<std::uint8_t>> ToByteArray(
        const std::optional<std::vector<bool>>& bits);
    // Eight bits per byte, least significant first.
    static std::optional<std::vector<bool>> ToBitArray(
        const std::optional<std::vector<std::uint8_t>>& bytes);

    // Absent, empty, or only Unicode white space (UTF-8).
    static bool IsNullOrWhiteSpace(const std::optional<std::string>& text);
    static bool IsNullOrWhiteSpace(std::string_view text);
    static bool IsNullOrWhiteSpace(const std::string& text) {
        return IsNullOrWhiteSpace(std::string_view(text));
    }
    static bool IsNullOrWhiteSpace(const char* text) {
        return !text || IsNullOrWhiteSpace(std::string_view(text));
    }
};

}  // namespace game
