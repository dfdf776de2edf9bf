// Cost of the encrypted preferences against the plain store they sit on, measured in the same
// run (x_plain = encrypted time / plain time), and of the key derivation that dominates the
// first use of a key in a process (the cipher keeps derived keys after that).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/preference_store.h"
#include "game/persistence/encrypt.h"
#include "game/persistence/encrypt_player_prefs.h"

namespace {

using Clock = std::chrono::steady_clock;
using Prefs = game::EncryptPlayerPrefs;

double Microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("BindingKey" + std::to_string(i));
    return keys;
}

// One encrypted SetInt + GetInt with the key's derived key kept (timed), each time after one
// plain SetInt + GetInt on the same store and one encrypted pair right after the kept keys were
// forgotten (the first use of the key in a process: us_first, x_first_vs_kept).
void EncryptedSetGetInt(benchmark::State& state) {
    engine::PreferenceStore store;
    Prefs::ScopedStore scoped(store);
    double plain = 0, encrypted = 0, first = 0;
    int value = 0;
    for (auto _ : state) {
        ++value;
        state.PauseTiming();
        auto start = Clock::now();
        store.SetInt("PlainKey", value);
        benchmark::DoNotOptimize(store.GetInt("PlainKey"));
        plain += Microseconds(Clock::now() - start);
        game::Encrypt::ForgetDerivedKeys();
        start = Clock::now();
        Prefs::SetInt("TotalTimeInt", value);
        benchmark::DoNotOptimize(Prefs::GetInt("TotalTimeInt"));
        first += Microseconds(Clock::now() - start);
        state.ResumeTiming();

        start = Clock::now();
        Prefs::SetInt("TotalTimeInt", value);
        benchmark::DoNotOptimize(Prefs::GetInt("TotalTimeInt"));
        encrypted += Microseconds(Clock::now() - start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["us_encrypted"] = encrypted / n;
    state.counters["us_first"] = first / n;
    state.counters["us_plain"] = plain / n;
    state.counters["x_plain"] = encrypted / plain;
    state.counters["x_first_vs_kept"] = first / encrypted;
}

// Start-up: load a preference file holding 20 encrypted ints and read them all, as the
// persistent bindings do, with no derived key kept yet; the baseline loads and reads the same
// file's 20 plain ints.
void StartupRead20(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("persistence_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "preferences.json";
    const auto keys = Keys(20);
    {
        engine::PreferenceStore store(file);
        Prefs::ScopedStore scoped(store);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Prefs::SetInt(keys[i], static_cast<int>(i));
            Prefs::SetInt(keys[i], static_cast<int>(i), false);
        }
        store.Flush();
    }
    double plain = 0, encrypted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto start = Clock::now();
        {
            engine::PreferenceStore store;
            store.Load(file);
            for (const auto& key : keys) benchmark::DoNotOptimize(store.GetInt(key));
        }
        plain += Microseconds(Clock::now() - start);
        game::Encrypt::ForgetDerivedKeys();  // as in a new process
        state.ResumeTiming();

        start = Clock::now();
        {
            engine::PreferenceStore store;
            store.Load(file);
            Prefs::ScopedStore scoped(store);
            for (const auto& key : keys) benchmark::DoNotOptimize(Prefs::GetInt(key));
        }
        encrypted += Microseconds(Clock::now() - start);
    }
    std::filesystem::remove_all(dir);
    const double n = static_cast<double>(state.iterations());
    state.counters["us_encrypted"] = encrypted / n;
    state.counters["us_plain"] = plain / n;
    state.counters["x_plain"] = encrypted / plain;
}

// The derivation alone (PBKDF2-HMAC-SHA1, 1000 iterations, 32 bytes): one per key and process,
// so the first encrypted SetInt + GetInt of a key should cost about one of these.
void KeyDerivation(benchmark::State& state) {
    const std::string password = "TotalTimeInt";
    unsigned char salt[16] = {};
    unsigned char out[32];
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, sizeof salt,
                          1000, EVP_sha1(), sizeof out, out);
        benchmark::DoNotOptimize(out);
    }
}

BENCHMARK(EncryptedSetGetInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartupRead20)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeyDerivation)->Unit(benchmark::kMicrosecond);

}  // namespace
