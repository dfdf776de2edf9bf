#pragma once
// The play's stopwatch: wall-clock time in 100-nanosecond ticks (it keeps running while the
// application is in the background), with an offset for penalties.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class Timer {
  public:
    static constexpr double kTicksPerSecond = 10'000'000.0;

    void Start();
    void Stop();
    void Pause(bool pause);
    void Reset();
    bool Measuring() const { return _measuring; }
    float Elapsed() const;
    float ElapsedAddedOffset() const;
    void AddElapsed(float sec);
    float Offset() const { return static_cast<float>(static_cast<double>(_offset) / kTicksPerSecond); }
    void SetOffset(float sec);
    // `time` seconds as a time span in a time-span format ("mm\\:ss\\.ff").
    static std::string ToString(float time, std::string_view format);

  private:
    static std::int64_t Now();
    std::int64_t Running() const;

    std::int64_t _start_time = 0;
    std::int64_t _elapsed = 0;
    bool _measuring = false;
    std::int64_t _offset = 0;
};

}  // namespace game
