// Culture formatting, text elements, regex and preference flushes, each against a plain
// standard-library way of doing a similar job, measured in the same run
// (x_baseline = ns per operation / ns per baseline operation).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/core/date_time.h"
#include "engine/platform/culture.h"
#include "engine/platform/format.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/regex.h"
#include "engine/platform/text_elements.h"

namespace {

using namespace engine;
using SteadyClock = std::chrono::steady_clock;

// Each operation, baseline or subject, adds one number from its result, so both sides carry the
// same extra work.
size_t g_sink = 0;

double Nanoseconds(SteadyClock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

// Per iteration runs `baseline` then `subject`, each `ops` times, and reports both per
// operation and their ratio. Interleaving keeps both under the same machine load.
template <class B, class S>
void Measure(benchmark::State& state, int ops, B baseline, S subject) {
    double base = 0;
    double measured = 0;
    for (auto _ : state) {
        // The library's timer is stopped during the baseline, so its reported time is the
        // subject's alone. The separate clock readings cover both sides.
        state.PauseTiming();
        auto start = SteadyClock::now();
        for (int i = 0; i < ops; ++i) baseline(i);
        base += Nanoseconds(SteadyClock::now() - start);
        state.ResumeTiming();
        start = SteadyClock::now();
        for (int i = 0; i < ops; ++i) subject(i);
        measured += Nanoseconds(SteadyClock::now() - start);
    }
    // The index restarts at 0 in each iteration, so both sides see the same inputs equally often
    // and share this divisor. An x_baseline of 3 means the subject took three times as long.
    const double n = static_cast<double>(state.iterations()) * ops;
    state.SetItemsProcessed(state.iterations() * ops);
    state.counters["ns_per_op"] = measured / n;
    state.counters["baseline_ns"] = base / n;
    state.counters["x_baseline"] = measured / base;
}

// The culture is looked up and copied once, before the loop, so only the formatting is timed.
void FormatGroupedInteger(benchmark::State& state) {
    const Culture en = *Culture::Find("en-US");
    Measure(
        state, 10'000,
        [](int i) {
            char buffer[32];
            // The ' flag is a POSIX addition that groups digits by the process locale. The plain C
            // locale has no grouping, so there 969903 is printed without separators.
            g_sink += static_cast<size_t>(std::snprintf(buffer, sizeof buffer, "%'d", i * 97));
        },
        [&](int i) { g_sink += Format(en, "{0:N0}", i * 97).size(); });
}

// Turns a count into minutes and two-digit seconds: 605 gives 10 and 5, printed as 10:05.
void FormatZeroPadded(benchmark::State& state) {
    const Culture en = *Culture::Find("en-US");
    Measure(
        state, 10'000,
        [](int i) {
            char buffer[32];
            g_sink += static_cast<size_t>(
                std::snprintf(buffer, sizeof buffer, "%d:%02d", i / 60, i % 60));
        },
        [&](int i) { g_sink += Format(en, "{0}:{1:00}", i / 60, i % 60).size(); });
}

void FloatShortest(benchmark::State& state) {
    Measure(
        state, 10'000,
        [](int i) {
            char buffer[32];
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // float. It adds no terminating zero, so the length is the distance from the buffer's
            // start to the returned pointer.
            g_sink += static_cast<size_t>(
                std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(i) * 0.37f).ptr -
                buffer);
        },
        [](int i) {
            g_sink += ToString(static_cast<float>(i) * 0.37f, "", Culture::Invariant()).size();
        });
}

// Both sides end in Name().size(). The baseline copies a culture already at hand, so the ratio
// shows what asking for the current one costs.
void CurrentCultureLookup(benchmark::State& state) {
    const Culture copy = Culture::Current();
    Measure(
        state, 100'000, [&](int) { g_sink += Culture(copy).Name().size(); },
        [](int) { g_sink += Culture::Current().Name().size(); });
}

void FormatShortDateTime(benchmark::State& state) {
    const Culture ja = *Culture::Find("ja-JP");
    const DateTime start(2024, 5, 3, 21, 5, 7);
    Measure(
        state, 10'000,
        [&](int i) {
            // Both sides move on by 61 seconds per operation, so the printed minute changes each
            // time and no two neighbouring results are equal.
            const time_t t = 1714770307 + i * 61;
            tm parts{};
            gmtime_r(&t, &parts);
            char buffer[64];
            g_sink += std::strftime(buffer, sizeof buffer, "%Y/%m/%d %H:%M", &parts);
        },
        [&](int i) { g_sink += Format(ja, "{0:g}", start.AddSeconds(i * 61)).size(); });
}

// Some characters of the name are built from two code points, so the two sides count different
// things: the baseline finds code points, a simpler job than grouping them into elements.
void CountTextElements(benchmark::State& state) {
    const std::string name = "プレイヤー\u304B\u3099Name\U0001F44D\U0001F3FD\U0001F1EF\U0001F1F5";
    Measure(
        state, 10'000,
        [&](int) {
            size_t n = 0;  // code points
            // UTF-8 continuation bytes have 10 as their top bits. Skipping them counts a
            // three-byte character once, at its lead byte.
            for (char c : name) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            g_sink += n;
        },
        [&](int) { g_sink += TextElements::Count(name); });
}

// Puts a 0 before digits that stand alone, so "9:05" becomes "09:05" while the 0 and 5 stay as
// they are. The pattern is built once, outside the timed part.
void RegexPadLoneDigits(benchmark::State& state) {
    const Regex lone("(?<=[^0-9]|^)([0-9])(?![0-9])");
    const std::string date = "5/3/2024 9:05";
    Measure(
        state, 10'000,
        [&](int) {
            // The same job by hand.
            std::string out;
            for (size_t k = 0; k < date.size(); ++k) {
                const bool digit = date[k] >= '0' && date[k] <= '9';
                // The bounds tests come first, so neither neighbour is read beyond the ends of the
                // string.
                const bool before = k > 0 && date[k - 1] >= '0' && date[k - 1] <= '9';
                const bool after = k + 1 < date.size() && date[k + 1] >= '0' && date[k + 1] <= '9';
                if (digit && !before && !after) out += '0';
                out += date[k];
            }
            g_sink += out.size();
        },
        [&](int) { g_sink += lone.Replace(date, "0${1}").size(); });
}

// A flush of a typical store (50 entries) against writing and syncing the same bytes.
void FlushPreferences(benchmark::State& state) {
    // The process id keeps benchmarks running at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quorrel-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    PreferenceStore store(dir / "prefs.json");
    for (int i = 0; i < 50; ++i) {
        store.SetString("K" + std::to_string(i), std::string(44, 'A' + i % 26));
    }
    // Writes the file once, so that its bytes can be read back below and the baseline writes the
    // same content.
    store.Flush();
    std::string bytes;
    {
        FILE* f = std::fopen((dir / "prefs.json").c_str(), "rb");
        char buffer[4096];
        size_t n;
        while (f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        if (f) std::fclose(f);
    }
    const std::string raw = (dir / "raw.bin").string();
    Measure(
        state, 20,
        [&](int) {
            // Starts from an empty file each time and syncs before closing, so the baseline also
            // pays for the wait on storage.
            const int fd = ::open(raw.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            g_sink += static_cast<size_t>(::write(fd, bytes.data(), bytes.size()));
            ::fsync(fd);
            ::close(fd);
        },
        [&](int i) {
            // The counter differs from one operation to the next, so each flush follows a real
            // change.
            store.SetInt("counter", i);
            g_sink += store.Flush();
        });
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(FormatGroupedInteger);
BENCHMARK(FormatZeroPadded);
BENCHMARK(FloatShortest);
BENCHMARK(CurrentCultureLookup);
BENCHMARK(FormatShortDateTime);
BENCHMARK(CountTextElements);
BENCHMARK(RegexPadLoneDigits);
// The count is fixed instead of being chosen by the library: 5 iterations of 20 operations make
// 100 synced writes for the baseline and 100 flushes for the store.
BENCHMARK(FlushPreferences)->Unit(benchmark::kMillisecond)->Iterations(5);
