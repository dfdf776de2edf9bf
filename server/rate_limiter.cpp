#include "server/rate_limiter.h"

namespace rankserver {

bool RateLimiter::Allow(const std::string& key, std::int64_t nowMicros) {
    if (perMinute_ <= 0) return true;
    const std::int64_t minute = nowMicros / 60'000'000;
    std::lock_guard lock(mutex_);
    // Old windows are dropped once a minute, so the map holds only the current minute's keys.
    if (minute != lastSweep_) {
        std::erase_if(windows_, [&](const auto& kv) { return kv.second.minute != minute; });
        lastSweep_ = minute;
    }
    Window& w = windows_[key];
    if (w.minute != minute) w = Window{minute, 0};
    if (w.count >= perMinute_) return false;
    ++w.count;
    return true;
}

}  // namespace rankserver
