#pragma once
// The stored form of one local ranking record, and its line in a ranking file: V0, V1, V2, V3
// and the time stamp's tick count, as decimal integers separated by TAB (no line feed here).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"
#include "game/records/ranking_data.h"

namespace game {

class RankingDataInternal {
  public:
    static constexpr char split = '\t';

    // Stamped with the current UTC time.
    RankingDataInternal(std::int32_t v0, std::int32_t v1, std::int32_t v2, std::int32_t v3);
    RankingDataInternal(std::int32_t v0, std::int32_t v1, std::int32_t v2, std::int32_t v3,
                        engine::DateTime timestamp);

    std::int32_t V0() const { return v_[0]; }
    std::int32_t V1() const { return v_[1]; }
    std::int32_t V2() const { return v_[2]; }
    std::int32_t V3() const { return v_[3]; }
    engine::DateTime Timestamp() const { return timestamp_; }

    // The four values; with `restamp`, also the time stamp (current UTC time).
    void Set(std::int32_t v0, std::int32_t v1, std::int32_t v2, std::int32_t v3, bool restamp);

    enum class LineResult {
        Accepted,
        Malformed,      // not five fields, or one that is not a number of its width
        TickOutOfRange  // well formed, but the ticks name no representable instant
    };
    // Reads one line. Each field may have surrounding white space and a leading sign (so a
    // carriage return before the line feed is fine). The time stamp is the tick count with its
    // two highest bits cleared, as UTC. Anything but Accepted leaves the record unchanged.
    LineResult Set(std::string_view line);

    std::string ToString() const;
    RankingData ToData() const { return {v_[0], v_[1], v_[2], v_[3], timestamp_}; }

  private:
    std::int32_t v_[4];
    engine::DateTime timestamp_;
};

}  // namespace game
