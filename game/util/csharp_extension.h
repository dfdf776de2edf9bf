#pragma once
// The front door of the framework's small value helpers, under the names the game's code
// calls. Each forwards to the code of its concern: saturating date arithmetic (DateTime),
// bit_packing.h and blank_text.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/time_span.h"
#include "game/util/bit_packing.h"
#include "game/util/blank_text.h"

namespace game {

class CSharpExtension {
  public:
    // date_time + span, saturating at the smallest and largest date; the kind is kept and a
    // zero span returns the value unchanged.
    static engine::DateTime AddNoException(engine::DateTime dateTime, engine::TimeSpan span) {
        return dateTime.AddSaturating(span);
    }

    // Bits packed eight to a byte, least significant first. Absent in, absent out.
    static std::optional<std::vector<std::uint8_t>> ToByteArray(
        const std::optional<std::vector<bool>>& bits) {
        if (!bits) return std::nullopt;
        return bit_packing::ToBytes(*bits);
    }
    static std::optional<std::vector<bool>> ToBitArray(
        const std::optional<std::vector<std::uint8_t>>& bytes) {
        if (!bytes) return std::nullopt;
        return bit_packing::ToBits(*bytes);
    }

    // Absent, empty, or only Unicode white space (UTF-8).
    static bool IsNullOrWhiteSpace(const std::optional<std::string>& text) {
        return !text || IsBlank(*text);
    }
    static bool IsNullOrWhiteSpace(std::string_view text) { return IsBlank(text); }
    static bool IsNullOrWhiteSpace(const std::string& text) { return IsBlank(text); }
    static bool IsNullOrWhiteSpace(const char* text) { return !text || IsBlank(text); }
};

}  // namespace game
