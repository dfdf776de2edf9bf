// Notification cost of subjects and reactive properties, against a plain std::function call loop
// measured in the same run (x_baseline = ns per notification / ns per std::function call).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "rx/composite_disposable.h"
#include "rx/main_thread_scheduler.h"
#include "rx/reactive_property.h"
#include "rx/subject.h"
#include "rx/time_streams.h"

namespace {

constexpr int kNotifications = 1'000'000;
std::int64_t g_sink = 0;

using Clock = std::chrono::steady_clock;

double Nanoseconds(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

// Runs `notifyAll` (kNotifications notifications) once per iteration, each time right after
// the same number of std::function calls doing what the observers do, and reports ns per
// notification and the ratio of the two totals.
template <class F>
void Measure(benchmark::State& state, F notifyAll) {
    std::function<void(int)> f = [](int v) { g_sink += v; };
    benchmark::DoNotOptimize(f);
    double baseline = 0;
    double measured = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto start = Clock::now();
        for (int i = 0; i < kNotifications; ++i) f(i);
        benchmark::ClobberMemory();
        baseline += Nanoseconds(Clock::now() - start);
        state.ResumeTiming();

        start = Clock::now();
        notifyAll();
        benchmark::ClobberMemory();
        measured += Nanoseconds(Clock::now() - start);
    }
    const double calls = static_cast<double>(state.iterations()) * kNotifications;
    state.SetItemsProcessed(state.iterations() * kNotifications);
    state.counters["ns_per_notification"] = measured / calls;
    state.counters["baseline_ns"] = baseline / calls;
    state.counters["x_baseline"] = measured / baseline;
}

void StdFunctionBaseline(benchmark::State& state) {
    std::function<void(int)> f = [](int v) { g_sink += v; };
    benchmark::DoNotOptimize(f);
    Measure(state, [&] {
        for (int i = 0; i < kNotifications; ++i) f(i);
    });
}

void SubjectToObservers(benchmark::State& state) {
    const auto observers = static_cast<int>(state.range(0));
    rx::Subject<int> subject;
    rx::CompositeDisposable disposer;
    for (int i = 0; i < observers; ++i) {
        subject.Subscribe([](int v) { g_sink += v; }).AddTo(disposer);
    }
    Measure(state, [&] {
        for (int i = 0; i < kNotifications; ++i) subject.OnNext(i);
    });
    state.counters["ns_per_observer_call"] = state.counters["ns_per_notification"] / observers;
}

void ReactivePropertyAssign(benchmark::State& state) {
    rx::ReactiveProperty<int> prop(-1);
    prop.Subscribe([](int v) { g_sink += v; });
    Measure(state, [&] {
        for (int i = 0; i < kNotifications; ++i) prop.SetValue(i);  // always a change
        prop.SetValue(-1);
    });
}

void ReactivePropertyAssignEqual(benchmark::State& state) {
    rx::ReactiveProperty<int> prop(7);
    prop.Subscribe([](int v) { g_sink += v; });
    Measure(state, [&] {
        for (int i = 0; i < kNotifications; ++i) prop.SetValue(7);
    });
}

// A typical presenter chain: property -> Where -> Select -> handler.
void OperatorChain(benchmark::State& state) {
    rx::Subject<int> subject;
    subject.Where([](int v) { return v >= 0; })
        .Select([](int v) { return v * 2; })
        .Subscribe([](int v) { g_sink += v; });
    Measure(state, [&] {
        for (int i = 0; i < kNotifications; ++i) subject.OnNext(i);
    });
}

// One frame of the scheduler with many pending timers of which a few are due, plus per-frame
// streams: what every frame pays.
void SchedulerFrame(benchmark::State& state) {
    auto& scheduler = rx::MainThreadScheduler::Instance();
    scheduler.Reset();
    rx::CompositeDisposable disposer;
    const auto timers = static_cast<int>(state.range(0));
    for (int i = 0; i < timers; ++i) {
        rx::Interval(0.5 + i * 0.001)
            .Subscribe([](std::int64_t n) { g_sink += n; })
            .AddTo(disposer);
    }
    for (int i = 0; i < 20; ++i) {
        rx::EveryUpdate().Subscribe([](std::int64_t n) { g_sink += n; }).AddTo(disposer);
    }
    rx::FrameTime t{};
    for (auto _ : state) {
        t.frameCount += 1;
        t.time += 1.0 / 60;
        t.unscaledTime += 1.0 / 60;
        scheduler.BeginFrame(t);
        scheduler.RunUpdate();
        scheduler.RunLateUpdate();
    }
    disposer.Dispose();
    scheduler.Reset();
}

BENCHMARK(StdFunctionBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(SubjectToObservers)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(ReactivePropertyAssign)->Unit(benchmark::kMillisecond);
BENCHMARK(ReactivePropertyAssignEqual)->Unit(benchmark::kMillisecond);
BENCHMARK(OperatorChain)->Unit(benchmark::kMillisecond);
BENCHMARK(SchedulerFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
