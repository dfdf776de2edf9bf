// What the HTTP client costs the frame while transfers are open: the scheduler's update with
// N requests in flight to a loopback socket that never answers, against the same update with
// none (the baseline, measured in the same run).

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/platform/http_client.h"
#include "rx/main_thread_scheduler.h"
#include "tests/support/silent_socket.h"

namespace {

using quorrel::testing::SilentSocket;

struct Frames {
    rx::FrameTime t;
    void Step() {
        t.unscaledTime += 1.0 / 60;
        t.time = t.unscaledTime;
        ++t.frameCount;
        auto& s = rx::MainThreadScheduler::Instance();
        s.BeginFrame(t);
        s.RunUpdate();
        s.RunLateUpdate();
    }
};

std::vector<rx::Disposable> Open(int n, int port) {
    std::vector<rx::Disposable> handles;
    for (int i = 0; i < n; ++i) {
        engine::HttpRequest r;
        r.url = "http://127.0.0.1:" + std::to_string(port) + "/r/get_all.php?g=1&s=" + std::to_string(i);
        r.timeoutSeconds = 600;
        handles.push_back(engine::HttpClient::Instance().Send(r, [](const engine::HttpResponse&) {}));
    }
    return handles;
}

double SecondsPerFrame(Frames& frames, int count) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) frames.Step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
}

void BM_FrameWithRequestsInFlight(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SilentSocket silent;
    Frames frames;
    const double baseline = SecondsPerFrame(frames, 2000);  // nothing in flight
    auto handles = Open(n, silent.Port());
    for (int i = 0; i < 50; ++i) frames.Step();  // connections made, requests written
    for (auto _ : state) frames.Step();
    state.counters["in_flight"] = static_cast<double>(engine::HttpClient::Instance().InFlight());
    const double withLoad = SecondsPerFrame(frames, 2000);
    state.counters["us_per_frame"] = withLoad * 1e6;
    state.counters["baseline_us_per_frame"] = baseline * 1e6;
    state.counters["ratio_to_idle_frame"] = baseline > 0 ? withLoad / baseline : 0;
    for (auto& h : handles) h.Dispose();
}
BENCHMARK(BM_FrameWithRequestsInFlight)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
