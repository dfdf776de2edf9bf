#pragma once
// The platform's HTTP client: GET and form POST with a time-out, over libcurl's multi interface.
//
// Transfers never block a frame: while any request is in flight the client asks the rx
// main-thread scheduler for a tick every frame and advances every transfer by what the sockets
// have ready. Completions are delivered from that tick, so callbacks run on the main thread.
// HTTPS always verifies the peer's certificate and host name. Only http and https are spoken,
// also across redirects.
//
// Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "rx/disposable.h"
#include "rx/observable.h"

namespace engine {

struct HttpRequest {
    std::string url;
    // Present: a POST of this body as application/x-www-form-urlencoded. Absent: a GET.
    std::optional<std::string> formBody;
    double timeoutSeconds = 30;
};

struct HttpResponse {
    bool transportOk = false;  // an answer arrived (any status)
    long status = 0;
    std::string body;
    std::string error;  // the transport's or the status's text when !Ok()

    // An answer with a status below 400.
    bool Ok() const { return transportOk && status < 400; }
};

class HttpClient {
  public:
    static HttpClient& Instance();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a transfer; `done` is called once, on the main thread, unless the returned handle
    // is disposed first (the owner went away), in which case the transfer is dropped and
    // nothing is called.
    rx::Disposable Send(HttpRequest request, std::function<void(const HttpResponse&)> done);
    // The same as a stream: each subscription runs its own transfer, emits its response once
    // and completes; unsubscribing cancels.
    rx::Observable<HttpResponse> Request(HttpRequest request);

    // Advances every transfer without waiting and delivers the finished ones. The scheduler
    // tick calls it; tests and tools may call it directly.
    void Poll();
    std::size_t InFlight() const;

    // Bodies above this size end the transfer with an error (a misbehaving server cannot
    // exhaust memory). 8 MiB by default.
    void SetMaxBodyBytes(std::size_t bytes);

  private:
    struct Impl;
    HttpClient();
    ~HttpClient();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
