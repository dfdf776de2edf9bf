// Start-up cost of 20 persistent bindings: the preference file is loaded and 20 nodes, each a
// BindingInt with a BindingPersistInt over an existing entry, wake in one batch (each loads
// its entry and writes it back). Baselines in the same run, interleaved: loading the same
// file and making 20 plain store reads (x_plain), 20 encrypted reads (x_encrypted_reads),
// which is the floor the bindings cannot go below, and 20 bare key derivations
// (derivations_per_binding = bindings / derivations: about 1 when the write-back reuses the
// key its read derived). Every encrypted phase starts with no derived key kept, as a new
// process does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/preference_store.h"
#include "game/binding/binding_int.h"
#include "game/binding/binding_persist_int.h"
#include "game/persistence/encrypt.h"
#include "game/persistence/encrypt_player_prefs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Prefs = game::EncryptPlayerPrefs;
constexpr int kBindings = 20;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string Key(int i) {
    return "Total" + std::to_string(i);
}

void StartupLoad20(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("game_persistent_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "preferences.json";
    {
        engine::PreferenceStore store(file);
        Prefs::ScopedStore scoped(store);
        for (int i = 0; i < kBindings; ++i) {
            Prefs::SetInt(Key(i), 100 + i);
            Prefs::SetInt(Key(i), 100 + i, false);
        }
        store.Flush();
    }

    double plain = 0, encrypted = 0, bindings = 0, derivations = 0;
    std::uint64_t derived = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto start = Clock::now();
        for (int i = 0; i < kBindings; ++i) {
            // A key's derivation alone, through the cipher with nothing kept.
            game::Encrypt::ForgetDerivedKeys();
            benchmark::DoNotOptimize(game::Encrypt::EncryptToBytes(
                std::optional<game::ByteView>(game::AsBytes("x")), Key(i)));
        }
        derivations += Milliseconds(Clock::now() - start);

        start = Clock::now();
        {
            engine::PreferenceStore store;
            store.Load(file);
            for (int i = 0; i < kBindings; ++i) benchmark::DoNotOptimize(store.GetInt(Key(i)));
        }
        plain += Milliseconds(Clock::now() - start);

        game::Encrypt::ForgetDerivedKeys();
        start = Clock::now();
        {
            engine::PreferenceStore store;
            store.Load(file);
            Prefs::ScopedStore scoped(store);
            for (int i = 0; i < kBindings; ++i) benchmark::DoNotOptimize(Prefs::GetInt(Key(i)));
        }
        encrypted += Milliseconds(Clock::now() - start);

        // The nodes are built asleep; only waking them is the start-up load.
        engine::Engine engine;
        engine::Node* root = engine.GetScene().CreateRoot("Totals");
        root->SetActive(false);
        for (int i = 0; i < kBindings; ++i) {
            engine::Node* node = root->CreateChild(Key(i));
            node->AddComponent<game::BindingInt>();
            node->AddComponent<game::BindingPersistInt>();
        }
        engine::PreferenceStore store;
        Prefs::ScopedStore scoped(store);
        game::Encrypt::ForgetDerivedKeys();
        const auto derivedBefore = game::Encrypt::KeyDerivations();
        state.ResumeTiming();

        start = Clock::now();
        store.Load(file);
        root->SetActive(true);
        bindings += Milliseconds(Clock::now() - start);
        derived += game::Encrypt::KeyDerivations() - derivedBefore;

        state.PauseTiming();
        if (root->GetComponentInChildren<game::BindingInt>()->Value() != 100)
            state.SkipWithError("the bindings did not load their entries");
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    const double n = static_cast<double>(state.iterations());
    state.counters["ms_bindings"] = bindings / n;
    state.counters["ms_plain"] = plain / n;
    state.counters["ms_encrypted_reads"] = encrypted / n;
    state.counters["x_plain"] = bindings / plain;
    state.counters["x_encrypted_reads"] = bindings / encrypted;
    state.counters["ms_20_derivations"] = derivations / n;
    state.counters["derivations_per_binding"] = bindings / derivations;
    state.counters["derived_keys_per_binding"] = static_cast<double>(derived) / n / kBindings;
}

BENCHMARK(StartupLoad20)->Unit(benchmark::kMillisecond);

}  // namespace
