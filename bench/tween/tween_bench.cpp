// Cost of one frame of tween::Update with many running tweens. Each run also times a plain
// loop that writes the same values through the same kind of setter (std::function), so the
// reported ratio shows the library's overhead on top of the unavoidable setter calls.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "tween/library.h"
#include "tween/tweener.h"

namespace {

// Both the tween library and the plain loop make this many setter calls per frame, so the ratio
// compares equal work. For scale, 1 ms per frame means 100 ns per tween.
constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// Members default to zero, so both vectors in BM_VectorTweens begin at the origin.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Runs frames of `updates` with `baseline` timed alongside; reports ms per frame and ratio.
template <class Baseline>
void Measure(benchmark::State& state, Baseline&& baseline) {
    double tweenTotal = 0, baselineTotal = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        // The baseline runs first and t1 both ends its span and starts that of Update, so the two
        // are timed back to back within the same iteration.
        const auto t0 = Clock::now();
        baseline();
        const auto t1 = Clock::now();
        tween::Update(kFrame, kFrame);
        const auto t2 = Clock::now();
        baselineTotal += Seconds(t0, t1);
        tweenTotal += Seconds(t1, t2);
        // Only the span of Update counts as iteration time. This is why both benchmarks are
        // registered with UseManualTime; the baseline appears in the counters alone.
        state.SetIterationTime(Seconds(t1, t2));
        ++frames;
    }
    // The counters are means over all frames, in milliseconds, while the benchmark's own time
    // column is in microseconds. For example, 2 s of updates over 1000 frames gives 2 here.
    state.counters["ms_per_frame"] = tweenTotal / frames * 1e3;
    state.counters["baseline_ms"] = baselineTotal / frames * 1e3;
    state.counters["ratio"] = tweenTotal / baselineTotal;
}

// ease_spread: 0 = every tween uses OutQuad; 1 = tweens cycle through all curves.
void BM_FloatTweens(benchmark::State& state) {
    const bool allEases = state.range(0) != 0;
    const bool targets = state.range(1) != 0;
    tween::Reset();
    // Target ids below are i + 1 and so never 0. The check therefore passes for each tween, and
    // the run measures the cost of asking, not of removing tweens.
    if (targets) tween::SetTargetAliveCheck([](tween::TargetId id) { return id != 0; });
    // Sized once and never grown, because the getters and setters keep raw pointers to its
    // elements.
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        // The last argument of To goes from 1 to 10.999, so the tweens do not move in step. With
        // all eases, 1 + i % 35 gives 1 to 35 and then starts again at 1 for i = 35.
        auto t =
            tween::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.0f,
                             1.0f + 0.001f * i)
                .SetLoops(-1, tween::LoopType::Yoyo)
                .SetEase(allEases ? static_cast<tween::Ease>(1 + i % 35) : tween::Ease::OutQuad);
        if (targets) t.SetTarget(static_cast<tween::TargetId>(i + 1));
    }
    tween::Update(0, 0);  // start them all (captures the start values)

    // A separate buffer, so the baseline does not disturb the values that the tweens write.
    std::vector<float> plain(kTweens, 0.0f);
    std::vector<std::function<void(const float&)>> setters;
    for (int i = 0; i < kTweens; ++i) {
        float* v = &plain[i];
        setters.emplace_back([v](const float& x) { *v = x; });
    }
    // Advances each frame so the baseline stores a new value every time instead of repeating one
    // constant.
    float phase = 0;
    Measure(state, [&] {
        phase += kFrame;
        for (int i = 0; i < kTweens; ++i) setters[i](phase);
    });
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(plain.data());
    // The lambdas handed to the library point into `values`, so Reset has to run while that vector
    // still exists.
    tween::Reset();
}
// The second and third rows each switch on one option, so either can be compared with the first
// row on its own.
BENCHMARK(BM_FloatTweens)
    ->ArgNames({"all_eases", "targets"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_VectorTweens(benchmark::State& state) {
    tween::Reset();
    std::vector<Vec3> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        Vec3* v = &values[i];
        tween::To<Vec3>([v] { return *v; }, [v](const Vec3& x) { *v = x; }, Vec3{1, 2, 3},
                        1.0f + 0.001f * i)
            .SetLoops(-1, tween::LoopType::Yoyo)
            .SetEase(tween::Ease::InOutCubic);
    }
    // As in BM_FloatTweens, the start-up work is done here and stays out of the timed frames.
    tween::Update(0, 0);

    std::vector<Vec3> plain(kTweens);
    std::vector<std::function<void(const Vec3&)>> setters;
    for (int i = 0; i < kTweens; ++i) {
        Vec3* v = &plain[i];
        setters.emplace_back([v](const Vec3& x) { *v = x; });
    }
    float phase = 0;
    Measure(state, [&] {
        phase += kFrame;
        for (int i = 0; i < kTweens; ++i) setters[i](Vec3{phase, phase, phase});
    });
    benchmark::DoNotOptimize(values.data());
    benchmark::DoNotOptimize(plain.data());
    tween::Reset();
}
BENCHMARK(BM_VectorTweens)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
