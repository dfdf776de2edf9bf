#pragma once
// Counts events per key in fixed one-minute windows. Thread-safe. Each server process
// counts its own requests; behind several servers the limits apply per process.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rankserver {

class RateLimiter {
  public:
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}

    // Counts one event for `key` at `nowMicros`; false when the key is over its limit.
    bool Allow(const std::string& key, std::int64_t nowMicros);

  private:
    struct Window {
        std::int64_t minute = 0;
        int count = 0;
    };
    int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
    std::int64_t lastSweep_ = 0;
};

}  // namespace rankserver
