// Decoding UTF-8 with the strict decoder, against a loop over the same text in the same run
// that only counts lead bytes (no validation): ASCII names and Japanese names.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/utf8.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Repeat(const std::string& unit, std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += unit;
    return out;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// range(0): 0 for ASCII, 1 for Japanese (three bytes a character, with spaces).
void BM_Utf8Decode(benchmark::State& state) {
    static const std::string ascii = Repeat("Hokkaido Aomori Iwate Miyagi ", 64 * 1024);
    static const std::string kana =
        Repeat("\xE5\x8C\x97\xE6\xB5\xB7\xE9\x81\x93 \xE3\x81\x82", 64 * 1024);
    const std::string& text = state.range(0) == 0 ? ascii : kana;
    double strict = 0, baseline = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        char32_t sum = 0;
        for (std::size_t i = 0; i < text.size();) sum += engine::utf8::Next(text, i);
        benchmark::DoNotOptimize(sum);
        const auto t1 = Clock::now();
        std::size_t leads = 0;
        for (char c : text) leads += !engine::utf8::IsContinuation(c);
        benchmark::DoNotOptimize(leads);
        const auto t2 = Clock::now();
        strict += Seconds(t1 - t0);
        baseline += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double bytes = static_cast<double>(text.size()) * static_cast<double>(state.iterations());
    state.counters["strict_MB_per_s"] = bytes / strict / 1e6;
    state.counters["strict_vs_lead_count"] = strict / baseline;
}
BENCHMARK(BM_Utf8Decode)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
