#pragma once
// One local ranking record as handed to callers (always a copy). The stages store the score in
// v0, the clear time in hundredths in v1, and 0 in v2 and v3. The all-zero record (four zeros
// and the zero instant) stands for "no record".

#include <cstdint>

#include "engine/core/date_time.h"

namespace game {

struct RankingData {
    std::int32_t v0 = 0;
    std::int32_t v1 = 0;
    std::int32_t v2 = 0;
    std::int32_t v3 = 0;
    engine::DateTime Timestamp{};  // UTC

    bool operator==(const RankingData&) const = default;
};

}  // namespace game
