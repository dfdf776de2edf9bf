// The HTTP client's own guarantees: certificates are always checked, and the frame loop is kept
// awake only while a transfer is open.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <thread>

#include "engine/platform/http_client.h"
#include "tests/rx/frame_loop.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

// Serves "/" from its own thread until the owner goes.
template <class Server>
class Serving {
  public:
    // Binding comes before the thread starts, so Port() is known once the constructor returns. The
    // wait for is_running() matters for teardown too: stop() has an effect only on a server that
    // is already running.
    explicit Serving(Server& server, const std::string& body) : server_(server) {
        server_.Get("/", [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "text/plain");
        });
        // Stopping waits for open keep-alive connections to lapse, so a one-second limit keeps the
        // join in the destructor short.
        server_.set_keep_alive_timeout(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind() return, which lets the join finish. The server is held by
    // reference and must outlive this object, so both tests declare it first.
    ~Serving() {
        server_.stop();
        thread_.join();
    }
    int Port() const { return port_; }

  private:
    Server& server_;
    int port_ = 0;
    std::thread thread_;
};

// Steps the loop until the callback fills got. The limit of 10 seconds is twice the request's own
// 5, so a timeout reported by the client still arrives as a response, and nullopt means that no
// callback came.
std::optional<HttpResponse> RunOne(rx::testing::FrameLoop& loop, const std::string& url) {
    std::optional<HttpResponse> got;
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = 5;
    HttpClient::Instance().Send(request, [&](const HttpResponse& r) { got = r; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!got && std::chrono::steady_clock::now() < end) {
        loop.Step(0.001);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got;
}

TEST(HttpClientTest, AnUntrustedCertificateIsRefused) {
    testing::TempDir dir("http-client-tls");
    const std::string cert = (dir.Path() / "cert.pem").string();
    const std::string key = (dir.Path() / "key.pem").string();
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
                             " -addext subjectAltName=IP:127.0.0.1 -keyout '" + key +
                             "' -out '" + cert + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a test certificate";
    httplib::SSLServer server(cert.c_str(), key.c_str());
    std::optional<HttpResponse> response;
    {
        Serving serving(server, "secret");
        rx::testing::FrameLoop loop;
        response = RunOne(loop, "https://127.0.0.1:" + std::to_string(serving.Port()) + "/");
    }
    ASSERT_TRUE(response);
    // Ok() alone could also be false for an HTTP error status. A false transportOk and an empty
    // body show that the exchange failed before "secret" was handed over.
    EXPECT_FALSE(response->Ok());
    EXPECT_FALSE(response->transportOk) << "a self-signed peer is not trusted";
    EXPECT_TRUE(response->body.empty());
}

TEST(HttpClientTest, KeepsTheLoopAwakeOnlyWhileATransferIsOpen) {
    httplib::Server server;
    Serving serving(server, "hi");
    const int port = serving.Port();

    rx::testing::FrameLoop loop;
    auto& scheduler = rx::MainThreadScheduler::Instance();
    // The scheduler is a shared instance, so this baseline shows that nothing was pending
    // beforehand and that the 0.0 after Send() comes from the transfer.
    EXPECT_FALSE(scheduler.SecondsUntilNextDue());
    std::optional<HttpResponse> got;
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port) + "/";
    HttpClient::Instance().Send(request, [&](const HttpResponse& r) { got = r; });
    EXPECT_EQ(scheduler.SecondsUntilNextDue(), 0.0) << "the next frame is due now";
    while (!got) {
        loop.Step(0.001);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(got->Ok());
    EXPECT_EQ(got->body, "hi");
    EXPECT_FALSE(scheduler.SecondsUntilNextDue()) << "idle again: the loop may sleep";
}

}  // namespace
}  // namespace engine
