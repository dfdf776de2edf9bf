// Start-up with real stages: 50 stages each load their encrypted ranking file of ten records,
// with no derived key kept (a new process). Baselines in the same run: the same 50 files read
// and decrypted with their keys already kept (x_kept: what the derivations cost on top), and
// 50 bare key derivations (derivations_per_file: about 1).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/persistence/encrypt.h"
#include "game/records/ranking_local_script.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kStages = 50;
constexpr int kRecords = 10;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string StageName(int i) {
    return "Stage" + std::to_string(i);
}

// Loads every stage's file; false when one did not load its ten records.
bool LoadAll(const std::filesystem::path& dir) {
    bool ok = true;
    for (int i = 0; i < kStages; ++i) {
        game::RankingLocalScript ranking;
        ranking.Load(dir, StageName(i), kRecords, true);
        ok = ok && ranking.Count() == kRecords;
    }
    return ok;
}

void RankingFiles50(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("ranking_files_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (int i = 0; i < kStages; ++i) {
        game::RankingLocalScript ranking;
        ranking.Load(dir, StageName(i), kRecords, true);
        for (int r = 0; r < kRecords; ++r) ranking.Insert(300000 + r * 97 + i, r, 0, 0, true, false);
        ranking.Save();
    }
    double cold = 0, kept = 0, derivations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto start = Clock::now();
        for (int i = 0; i < kStages; ++i) {
            game::Encrypt::ForgetDerivedKeys();
            benchmark::DoNotOptimize(game::Encrypt::EncryptToBytes(
                std::optional<game::ByteView>(game::AsBytes("x")), StageName(i)));
        }
        derivations += Milliseconds(Clock::now() - start);
        // Every stage's key is kept now; this is the file work alone.
        for (int i = 0; i < kStages; ++i)
            benchmark::DoNotOptimize(game::Encrypt::EncryptToBytes(
                std::optional<game::ByteView>(game::AsBytes("x")), StageName(i)));
        start = Clock::now();
        const bool keptOk = LoadAll(dir);
        kept += Milliseconds(Clock::now() - start);
        game::Encrypt::ForgetDerivedKeys();
        state.ResumeTiming();

        start = Clock::now();
        const bool ok = LoadAll(dir);
        cold += Milliseconds(Clock::now() - start);
        if (!ok || !keptOk) {
            state.SkipWithError("a ranking file did not load");
            break;
        }
    }
    std::filesystem::remove_all(dir);
    const double n = static_cast<double>(state.iterations());
    state.counters["ms_50_stages"] = cold / n;
    state.counters["ms_per_stage"] = cold / n / kStages;
    state.counters["ms_50_kept"] = kept / n;
    state.counters["x_kept"] = cold / kept;
    state.counters["derivations_per_file"] = cold / derivations;
}

BENCHMARK(RankingFiles50)->Unit(benchmark::kMillisecond);

}  // namespace
