#pragma once
// One online ranking list as the service answers it: a header line, then one row per entry.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct WRHeader {
    std::int32_t Type = 0;  // 0 weekly, 1 all-time
    std::int32_t Begin = 0;   // 0-based rank of the first row
    std::int32_t Length = 0;  // rows to show
    std::int64_t Date = 0;    // weekly: end of the current week, Unix seconds; 0 for all-time
};

struct WRData {
    std::int32_t V0 = 0, V1 = 0, V2 = 0, V3 = 0;
    std::int32_t Type = 0;  // 1: the requesting player's own entry
    std::string Name;
};

struct WR {
    std::optional<WRHeader> Header;  // absent when the first line is not a valid header
    std::vector<WRData> Data;
};

}  // namespace game
