// The cached web requests, against small servers on loopback.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "engine/core/clock.h"
#include "engine/platform/http_client.h"
#include "game/records/web_request.h"
#include "tests/game/records/client_loop.h"
#include "tests/support/silent_socket.h"

namespace game {
namespace {

using game::testing::RunFramesUntil;

// Counts requests and answers by path: "/ok" 200 with the query, "/fail" 500, "/big" 2 MiB.
class EchoServer {
  public:
    EchoServer() {
        http_.Get("/ok", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            res.set_content("body:" + req.get_param_value("q"), "text/plain");
        });
        http_.Post("/ok", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            // The body and content type are echoed, so a test can tell from the answer alone that
            // a form POST was sent.
            res.set_content("posted:" + req.body + ":" + req.get_header_value("Content-Type"),
                            "text/plain");
        });
        http_.Get("/fail", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        http_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // 2 << 20 is 2,097,152 bytes, twice the limit that the size test sets.
            res.set_content(std::string(2 << 20, 'x'), "text/plain");
        });
        http_.set_keep_alive_timeout(1);  // a stop waits for idle connections
        // The port is taken before the thread starts, so port_ no longer changes when URL reads
        // it. The constructor then waits for the server to run, so the first request cannot come
        // too early.
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopping makes the listening call return, which lets join finish. Destroying a thread that
    // is still joinable would end the process.
    ~EchoServer() {
        http_.stop();
        thread_.join();
    }
    std::string URL(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Atomic because the handlers raise it on server threads while the test thread reads it.
    std::atomic<int> hits{0};

  private:
    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
};

using quorrel::testing::SilentSocket;

class WebRequestTest : public ::testing::Test {
  protected:
    // The cache is static, so entries left by one test could answer requests in another. It is
    // emptied on both sides of each test, and TearDown also puts back the two timeouts.
    void SetUp() override { WebRequest::ClearCache(std::nullopt); }
    void TearDown() override {
        WebRequest::ClearCache(std::nullopt);
        WebRequest::SetDefaultRequestTimeoutSec(30);
        WebRequest::SetDefaultCacheTimeoutMin(5);
    }

    // Runs one request to its end; the number of callbacks and the last body.
    std::pair<int, WebRequest::Body> Run(const std::string& url,
                                         const std::optional<std::string>& post, bool cache) {
        int calls = 0;
        WebRequest::Body body;
        // A cached answer calls back inside this call, so the wait below may end without needing a
        // frame. Otherwise frames are stepped until the first callback; a returned count of 1
        // means there was no second one, and an empty body means failure.
        WebRequest::RequestCallBack(url, post, cache, [&](const WebRequest::Body& b) {
            ++calls;
            body = b;
        });
        RunFramesUntil(loop_, [&] { return calls > 0; });
        loop_.Steps(3);  // a second call would show here
        return {calls, body};
    }

    rx::testing::FrameLoop loop_;
    EchoServer server_;
};

TEST_F(WebRequestTest, CachedGetIsAnsweredSynchronouslyUntilItExpires) {
    // The clock moves only when the test advances it, so the five-minute lifetime can be checked
    // to the second: still valid at 5:00, gone at 5:01.
    engine::ScopedClock clock(engine::DateTime(2026, 1, 5, 12, 0, 0, engine::DateTimeKind::Utc));
    const std::string url = server_.URL("/ok?q=1");
    EXPECT_EQ(Run(url, std::nullopt, true).second, "body:1");
    EXPECT_EQ(server_.hits, 1);

    // A request made without caching is still answered from the cached entry.
    std::optional<std::string> sync;
    // No frame is stepped between this call and the check, so the value can only come from a
    // callback made during the call.
    WebRequest::RequestCallBack(url, std::nullopt, false, [&](const WebRequest::Body& b) { sync = b; });
    EXPECT_EQ(sync, "body:1") << "a hit calls back before returning";

    clock.Advance(engine::TimeSpan::FromMinutes(5));
    EXPECT_TRUE(WebRequest::GetCache(url, std::nullopt)) << "expiry is exclusive";
    clock.Advance(engine::TimeSpan::FromSeconds(1));
    EXPECT_FALSE(WebRequest::GetCache(url, std::nullopt));
    EXPECT_TRUE(WebRequest::CacheList().empty()) << "expired entries are purged on lookup";
    // With the entry gone the server is asked again. The count of 2 also shows that the cached
    // answer above sent no request.
    EXPECT_EQ(Run(url, std::nullopt, true).second, "body:1");
    EXPECT_EQ(server_.hits, 2);
}

// Covers an error status, an unknown path, a server that never answers, a refused connection, text
// that is no address and a scheme other than HTTP. Each must end in one callback with an empty
// body.
TEST_F(WebRequestTest, FailuresCallBackOnceWithNothingAndCacheNothing) {
    // The silent server ends only by timeout, so one second keeps that case short.
    WebRequest::SetDefaultRequestTimeoutSec(1);
    SilentSocket silent;
    const quorrel::testing::RefusingPort refused;
    for (const std::string& url :
         {server_.URL("/fail"), server_.URL("/missing"),
          "http://127.0.0.1:" + std::to_string(silent.Port()) + "/never",
          "http://127.0.0.1:" + std::to_string(refused.Port()) + "/refused", std::string("nonsense"),
          std::string("file:///etc/passwd")}) {
        // Caching is asked for here, so the empty list at the end shows that failures are not
        // stored.
        const auto [calls, body] = Run(url, std::nullopt, true);
        EXPECT_EQ(calls, 1) << url;
        EXPECT_FALSE(body) << url;
    }
    EXPECT_TRUE(WebRequest::CacheList().empty());
}

TEST_F(WebRequestTest, PostDataChoosesTheMethodAndIsPartOfTheKey) {
    const std::string url = server_.URL("/ok?q=get");
    EXPECT_EQ(Run(url, std::string("x=1&y=2"), true).second,
              "posted:x=1&y=2:application/x-www-form-urlencoded");
    EXPECT_EQ(Run(url, std::string(""), true).second, "body:get") << "blank post data is a GET";
    // Two requests to the same address both reached the server, so the stored POST answer was not
    // used for the GET.
    EXPECT_EQ(server_.hits, 2);
    // An absent post data is another key than an empty one.
    EXPECT_FALSE(WebRequest::GetCache(url, std::nullopt));
    EXPECT_EQ(WebRequest::GetCache(url, std::string("")), "body:get");
    EXPECT_EQ(WebRequest::GetCache(url, std::string("x=1&y=2")),
              "posted:x=1&y=2:application/x-www-form-urlencoded");
}

TEST_F(WebRequestTest, ClearCacheByPrefix) {
    // Entries are added directly, without any request. The filter looks only at the start of the
    // address, so the last entry stays although it contains the same text after "next=".
    auto& list = WebRequest::CacheList();
    for (const char* url : {"http://h/r/get_all.php?g=1&s=7&u=a", "http://h/r/get_all.php?g=1&s=70",
                            "http://h/r/get_week.php?g=1&s=7", "http://x/?next=http://h/r/get_all.php?g=1&s=7"})
        list.emplace_back(url, std::nullopt, "body");
    WebRequest::ClearCache(std::string("http://h/r/get_all.php?g=1&s=7"));
    ASSERT_EQ(list.size(), 2u) << "s=70 starts with the prefix too, as any prefix test does";
    EXPECT_EQ(list[0].url, "http://h/r/get_week.php?g=1&s=7");
    EXPECT_EQ(list[1].url, "http://x/?next=http://h/r/get_all.php?g=1&s=7");
    // A blank prefix empties the whole cache instead of looking for addresses that begin with
    // spaces.
    WebRequest::ClearCache(std::string("  "));
    EXPECT_TRUE(list.empty());
}

// Disposing must take the request off the client at once and also silence the callback that its
// timeout would bring.
TEST_F(WebRequestTest, DisposedRequestCompletesIntoNothing) {
    WebRequest::SetDefaultRequestTimeoutSec(1);
    SilentSocket silent;
    int calls = 0;
    rx::Disposable handle = WebRequest::RequestCallBack(
        "http://127.0.0.1:" + std::to_string(silent.Port()) + "/", std::nullopt, true,
        [&](const WebRequest::Body&) { ++calls; });
    EXPECT_EQ(engine::HttpClient::Instance().InFlight(), 1u);
    loop_.Steps(3);
    handle.Dispose();
    EXPECT_EQ(engine::HttpClient::Instance().InFlight(), 0u);
    // Runs for 1.3 seconds of real time, past the one-second timeout, so a late callback would be
    // counted.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1300);
    while (std::chrono::steady_clock::now() < end) loop_.Step(0.01);
    EXPECT_EQ(calls, 0);

    // Unsubscribing from the stream form cancels the same way.
    int values = 0;
    rx::Disposable sub =
        WebRequest::RequestObservable(server_.URL("/ok?q=s"), std::nullopt, false)
            .Subscribe([&](const WebRequest::Body&) { ++values; });
    sub.Dispose();
    // The server answers quickly, so twenty frames give an answer that was not cancelled the
    // chance to show up.
    loop_.Steps(20);
    EXPECT_EQ(values, 0);
}

TEST_F(WebRequestTest, ObservableRunsOneRequestPerSubscription) {
    // The stream sends nothing by itself; each Subscribe starts a request. Both subscriptions are
    // made before any frame runs, so neither finds a cached answer and the server is asked twice.
    auto stream = WebRequest::RequestObservable(server_.URL("/ok?q=o"), std::nullopt, true);
    std::vector<WebRequest::Body> got;
    int completed = 0;
    stream.Subscribe([&](const WebRequest::Body& b) { got.push_back(b); }, [&] { ++completed; });
    stream.Subscribe([&](const WebRequest::Body& b) { got.push_back(b); }, [&] { ++completed; });
    RunFramesUntil(loop_, [&] { return completed == 2; });
    EXPECT_EQ(got, (std::vector<WebRequest::Body>{"body:o", "body:o"}));
    EXPECT_EQ(server_.hits, 2);
    EXPECT_EQ(WebRequest::CacheList().size(), 2u) << "both append; lookups return the older";
}

TEST_F(WebRequestTest, OversizedBodyIsAFailure) {
    engine::HttpClient::Instance().SetMaxBodyBytes(1 << 20);
    const auto [calls, body] = Run(server_.URL("/big"), std::nullopt, false);
    // The client is one instance for the whole process, so the limit is raised to 8 MiB for the
    // tests that follow.
    engine::HttpClient::Instance().SetMaxBodyBytes(8u << 20);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(body);
}

}  // namespace
}  // namespace game
