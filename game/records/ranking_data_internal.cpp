/*
 * Holds one record and converts it to and from its line of text. Set on a line splits it at the
 * tabs, parses the fields into locals and assigns them only when all are valid; ToString writes
 * the same five fields in the same order.
 */
#include "game/records/ranking_data_internal.h"

#include <charconv>

#include "engine/core/clock.h"

namespace game {

namespace {

bool IsSpace(char c) {
    // The range from TAB to carriage return also covers line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A decimal integer of type T with optional surrounding white space and one leading sign.
template <class T>
bool ParseInteger(std::string_view text, T& out) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // from_chars takes "-" but not "+".
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // With the plus gone, "+-5" would otherwise parse as -5.
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole field: "12a" fails on the leftover letter, and "3000000000"
    // fails as a 32-bit value because it overflows.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace

RankingDataInternal::RankingDataInternal(std::int32_t v0, std::int32_t v1, std::int32_t v2,
                                         std::int32_t v3)
    : RankingDataInternal(v0, v1, v2, v3, engine::Clock::UtcNow()) {}

RankingDataInternal::RankingDataInternal(std::int32_t v0, std::int32_t v1, std::int32_t v2,
                                         std::int32_t v3, engine::DateTime timestamp)
    : v_{v0, v1, v2, v3}, timestamp_(timestamp) {}

void RankingDataInternal::Set(std::int32_t v0, std::int32_t v1, std::int32_t v2, std::int32_t v3,
                              bool restamp) {
    v_[0] = v0;
    v_[1] = v1;
    v_[2] = v2;
    v_[3] = v3;
    if (restamp) timestamp_ = engine::Clock::UtcNow();
}

RankingDataInternal::LineResult RankingDataInternal::Set(std::string_view line) {
    std::string_view fields[5];
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find(split, start);
        // Tested before the write, so a sixth field is refused without running past the array.
        if (count == 5) return LineResult::Malformed;
        fields[count++] =
            line.substr(start, tab == std::string_view::npos ? line.npos : tab - start);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (count != 5) return LineResult::Malformed;
    std::int32_t values[4];
    for (int i = 0; i < 4; ++i)
        if (!ParseInteger(fields[i], values[i])) return LineResult::Malformed;
    std::int64_t ticks = 0;
    if (!ParseInteger(fields[4], ticks)) return LineResult::Malformed;
    // The sign bit is among those cleared, so the count cannot be negative and only the upper
    // bound needs a test.
    ticks &= 0x3FFF'FFFF'FFFF'FFFF;
    if (ticks > engine::DateTime::MaxTicks) return LineResult::TickOutOfRange;
    // Nothing is assigned before this point, which is what keeps the record intact on a rejected
    // line.
    for (int i = 0; i < 4; ++i) v_[i] = values[i];
    timestamp_ = engine::DateTime(ticks, engine::DateTimeKind::Utc);
    return LineResult::Accepted;
}

std::string RankingDataInternal::ToString() const {
    std::string line;
    for (std::int32_t v : v_) {
        line += std::to_string(v);
        line += split;
    }
    // The ticks come last with no tab after them, as a trailing tab would read back as a sixth
    // field.
    line += std::to_string(timestamp_.Ticks());
    return line;
}

}  // namespace game
