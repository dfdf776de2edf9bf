// The ranking server under load: 64 keep-alive clients on loopback for 30 s (or
// QUORREL_LOAD_SECONDS), sends and list fetches mixed 1:10, on SQLite (engine:0 synced
// commits, engine:2 commits handed to the system) and on PostgreSQL (engine:1, at
// QUORREL_TEST_POSTGRES_URL). Reports requests/s, latency percentiles, errors, and entries
// lost (accepted sends missing from the lists afterwards). The baseline is the same load on
// requests the server refuses before touching storage, measured in the same run.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "common/ranking/rules.h"
#include "server/ranking_server.h"

namespace {

using namespace rankserver;
using Clock = std::chrono::steady_clock;

// Also sizes the server's thread count below, so raising the client number raises both together.
constexpr int kClients = 64;
// Stages run from 0 to 19. Drive draws from this range and Lost walks the same one, so an entry
// sent outside it would be reported as lost.
constexpr int kStages = 20;

double Seconds() {
    const char* s = std::getenv("QUORREL_LOAD_SECONDS");
    return s ? std::atof(s) : 30.0;
}

// Writes n as eight base-62 digits, lowest first, then appends the two check characters derived
// from those digits. For n = 75 the digits are 13, 1 and six zeros. Numbers below 62^8 (about
// 2.18e14) give distinct ids, and the largest base used here, 63 * 1'000'000'007, stays far under
// that.
std::string Uid(std::uint64_t n) {
    std::array<int, 8> d{};
    std::string uid;
    for (std::size_t i = 0; i < 8; ++i) {
        d[i] = static_cast<int>(n % 62);
        n /= 62;
        uid.push_back(ranking::kEnc62[static_cast<std::size_t>(d[i])]);
    }
    const auto c = ranking::UidCheckChars(d);
    return uid + c[0] + c[1];
}

// The result of one client, and after merging, of a whole drive. Failed requests are in the
// latencies too, while accepted holds only sends answered with 200, so a refused send counts as an
// error and not as a lost entry.
struct Outcome {
    std::vector<double> latencies;  // seconds
    std::vector<double> sendLatencies;
    std::uint64_t errors = 0;
    std::vector<std::pair<int, std::string>> accepted;  // stage, uid
};

// Baseline: a list request refused for its missing keys (HTTP and parsing, no storage).
Outcome Drive(int port, std::int32_t app, double seconds, bool baseline) {
    // Sized before the threads start, so the reference each client takes to its own element stays
    // valid and the results need no lock.
    std::vector<Outcome> per(kClients);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    // Set after the threads are created but before go. A client reads it only once it has seen go
    // become true, and that atomic store is what makes the plain value visible to it.
    Clock::time_point stopAt;
    for (int t = 0; t < kClients; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            // The paths below are already in encoded form, with + for the space in the name, so
            // the client must send them as they are.
            client.set_url_encode(false);
            client.set_read_timeout(10, 0);
            // A fixed seed per client (1 for client 0, 7920 for client 1) gives each its own
            // repeatable sequence of choices.
            std::mt19937 rng(static_cast<unsigned>(t * 7919 + 1));
            Outcome& out = per[static_cast<std::size_t>(t)];
            while (!go) std::this_thread::yield();
            // The id the list requests ask about. Its offset 13 is not a multiple of 11, and sends
            // use only multiples of 11, so it differs from the ids sent in this drive.
            const std::string me = Uid(static_cast<std::uint64_t>(t) * 1'000'000'007ull + 13);
            // The deadline is checked only between requests: one started just before it is still
            // finished and counted.
            for (std::uint64_t i = 0; Clock::now() < stopAt; ++i) {
                std::string path;
                bool send = false;
                int stage = static_cast<int>(rng() % kStages);
                std::string uid;
                if (baseline) {
                    path = "/r/get_all.php?g=" + std::to_string(app);
                } else if (i % 11 == 0) {
                    send = true;
                    // A new id for each send: clients are 1'000'000'007 apart and i grows within a
                    // client. Each accepted send therefore has its own stage and id pair for Lost
                    // to look up.
                    uid = Uid(static_cast<std::uint64_t>(t) * 1'000'000'007ull + i);
                    const std::int32_t a = static_cast<std::int32_t>(rng() % 256);
                    const std::int32_t v0 = static_cast<std::int32_t>(rng() % 360000);
                    // The check value is computed from the same a, app, stage and two numbers that
                    // go into the query, so a change to one of them must be made in both places.
                    // The two numbers add up to 360000, for example 100000 and 260000.
                    path = "/r/send_week.php?a=" + std::to_string(a) + "&b=" +
                           std::to_string(ranking::CheckValue(a, app, stage, v0, 360000 - v0, 0, 0)) +
                           "&c=" + uid + "&d=Load+" + std::to_string(t) + "&e=" + std::to_string(app) +
                           "&f=" + std::to_string(stage) + "&g=" + std::to_string(v0) +
                           "&h=" + std::to_string(360000 - v0) + "&i=0&j=0&k=0";
                } else {
                    path = std::string(rng() % 2 ? "/r/get_week.php" : "/r/get_all.php") +
                           "?g=" + std::to_string(app) + "&s=" + std::to_string(stage) + "&u=" + me +
                           "&b=" + (rng() % 4 == 0 ? "-1" : "0") + "&e=100";
                }
                const auto start = Clock::now();
                auto r = client.Get(path.c_str());
                const double took = std::chrono::duration<double>(Clock::now() - start).count();
                out.latencies.push_back(took);
                if (send) out.sendLatencies.push_back(took);
                const int expected = baseline ? 400 : 200;
                // An empty result means no response came back, for example after a timeout, so it
                // is tested before the status is read.
                if (!r || r->status != expected) {
                    ++out.errors;
                    continue;
                }
                if (send) out.accepted.emplace_back(stage, uid);
            }
        });
    }
    // The clock starts only after the thread objects exist, so creating them does not shorten the
    // load.
    stopAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(seconds));
    go = true;
    for (auto& th : threads) th.join();
    Outcome all;
    for (auto& o : per) {
        all.latencies.insert(all.latencies.end(), o.latencies.begin(), o.latencies.end());
        all.sendLatencies.insert(all.sendLatencies.end(), o.sendLatencies.begin(), o.sendLatencies.end());
        all.errors += o.errors;
        all.accepted.insert(all.accepted.end(), o.accepted.begin(), o.accepted.end());
    }
    return all;
}

// Counts accepted sends that are missing from the weekly list, the all-time list or both. It pages
// through each stage of each list, keeps the pairs present in both, and looks up every accepted
// pair there.
std::uint64_t Lost(Storage& storage, std::int32_t app, const Outcome& o) {
    std::set<std::pair<int, std::string>> stored;
    // Weekly must come first: its pairs seed the set that the all-time pass then intersects. In
    // the other order the intersection would start from an empty set.
    for (ListKind kind : {ListKind::Weekly, ListKind::AllTime}) {
        std::set<std::pair<int, std::string>> seen;
        for (int stage = 0; stage < kStages; ++stage) {
            for (int start = 0;; start += ranking::kMaxRows) {
                ListQuery q;
                q.app = app;
                q.stage = stage;
                q.kind = kind;
                q.week = ranking::WeekIndex(std::time(nullptr));
                q.start = start;
                q.num = ranking::kMaxRows;
                const ListResult page = storage.List(q);
                for (const Row& row : page.rows) seen.emplace(stage, row.uid);
                // A short page is the last one. A stage with exactly kMaxRows rows needs a second,
                // empty page to end the loop.
                if (page.rows.size() < static_cast<std::size_t>(ranking::kMaxRows)) break;
            }
        }
        if (kind == ListKind::Weekly) stored = std::move(seen);
        else {
            std::set<std::pair<int, std::string>> both;
            std::set_intersection(stored.begin(), stored.end(), seen.begin(), seen.end(),
                                  std::inserter(both, both.begin()));
            stored = std::move(both);
        }
    }
    std::uint64_t lost = 0;
    for (const auto& key : o.accepted) lost += stored.count(key) ? 0 : 1;
    return lost;
}

// Takes the vector by value because it sorts it, leaving the caller's order alone. The index is p
// times the size, rounded down: 200 values at 0.99 give index 198. The clamp keeps p = 1 inside
// the vector.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void BM_RankingServerLoad(benchmark::State& state) {
    // 0: SQLite, synced commits (the default); 1: PostgreSQL; 2: SQLite, commits to the system.
    const bool postgres = state.range(0) == 1;
    const SqliteSync sync = state.range(0) == 2 ? SqliteSync::Normal : SqliteSync::Full;
    const char* url = std::getenv("QUORREL_TEST_POSTGRES_URL");
    if (postgres && (!url || !*url)) {
        state.SkipWithError("QUORREL_TEST_POSTGRES_URL is not set (scripts/bench-ranking-load.sh sets it)");
        // After SkipWithError the loop body does not run, so the result is reported as skipped and
        // not as a time.
        for (auto _ : state) {
        }
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() /
                     ("quorrel-load-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::random_device random;
    // A random app from 1 to kMaxApp keeps this run's rows apart from those that earlier runs left
    // in a lasting database; the SQLite file starts in an emptied directory.
    const std::int32_t app = static_cast<std::int32_t>(random() % ranking::kMaxApp) + 1;

    ServerConfig config;
    // Port 0 lets the system pick a free one, which is why the clients ask server.Port() after
    // Bind.
    config.port = 0;
    config.threads = kClients + 32;
    config.quiet = true;
    config.sendsPerUidPerMinute = 0;  // every client shares one address here
    config.sendsPerAddressPerMinute = 0;
    config.listsPerAddressPerMinute = 0;
    // Used twice on the same database: for the server, and after it stops for a second handle
    // through which Lost reads what was stored.
    auto open = [&] {
        return postgres ? OpenPostgres(url, 32) : OpenSqlite((dir / "load.sqlite3").string(), 32, sync);
    };
    RankingServer server(config, open());
    std::string error;
    if (!server.Bind(error)) {
        state.SkipWithError(error.c_str());
        for (auto _ : state) {
        }
        return;
    }
    // Listen occupies its own thread, and the load waits until the server reports that it is
    // running, so start-up does not show up as errors.
    std::thread serving([&] { server.Listen(); });
    while (!server.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const double seconds = Seconds();
    // The baseline lasts at most 5 s, or less when the load itself is shorter, and its rate is
    // divided by that same length. It runs before the timed loop.
    Outcome base = Drive(server.Port(), app, std::min(5.0, seconds), true);
    const double baseRps = static_cast<double>(base.latencies.size()) / std::min(5.0, seconds);
    Outcome load;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Each pass replaces the previous outcome, so the counters and the loss check describe the
        // last one. The registration fixes the count at one iteration.
        load = Drive(server.Port(), app, seconds, false);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    server.Stop();
    serving.join();
    auto storage = open();
    const double rps = static_cast<double>(load.latencies.size()) / seconds;
    state.counters["requests_per_s"] = rps;
    state.counters["p50_ms"] = Percentile(load.latencies, 0.50) * 1e3;
    state.counters["p99_ms"] = Percentile(load.latencies, 0.99) * 1e3;
    state.counters["send_p99_ms"] = Percentile(load.sendLatencies, 0.99) * 1e3;
    state.counters["errors"] = static_cast<double>(load.errors);
    state.counters["sends_accepted"] = static_cast<double>(load.accepted.size());
    state.counters["lost"] = static_cast<double>(Lost(*storage, app, load));
    state.counters["baseline_requests_per_s"] = baseRps;
    state.counters["baseline_p99_ms"] = Percentile(base.latencies, 0.99) * 1e3;
    state.counters["ratio_to_baseline"] = baseRps > 0 ? rps / baseRps : 0;
    // Closes this handle on the database before its directory is deleted.
    storage.reset();
    std::filesystem::remove_all(dir);
}
// Manual time reports only the span around Drive, leaving out server start-up, the baseline and
// the loss check.
BENCHMARK(BM_RankingServerLoad)
    ->ArgName("engine")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
