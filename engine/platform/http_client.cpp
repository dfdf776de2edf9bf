/*
 * Runs HTTP requests on one libcurl multi handle that is driven from the main-thread scheduler.
 * Send builds an easy handle, files its Transfer under a serial id and makes sure a per-frame tick
 * is running; Poll, called by that tick, moves the transfers on and reports the finished ones
 * through their callbacks. The disposable from Send cancels by id, and Request wraps Send as an
 * observable. The tick exists only while transfers are open. The transfer table has no lock, so
 * sending, cancelling and polling belong on the same thread.
 */
#include "engine/platform/http_client.h"

#include <curl/curl.h>

#include <map>
#include <vector>

#include "rx/main_thread_scheduler.h"

namespace engine {

namespace {

// Owned through a unique_ptr so its address stays fixed: libcurl holds raw pointers to this
// object, to `error` and to the bytes of `form` until the easy handle is cleaned up.
struct Transfer {
    CURL* easy = nullptr;
    std::function<void(const HttpResponse&)> done;
    std::string url;
    std::string form;
    std::string body;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};

// The limit applies to the total received so far, and a chunk that would cross it is dropped
// whole. `tooLarge` lets Poll tell this case from other write errors.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    // Keyed by a serial so a handle disposed from inside a callback finds nothing stale.
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
    std::uint64_t nextId = 1;
    std::size_t maxBody = 8u << 20;
    rx::Disposable tick;

    Impl() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    // Open transfers end without their callbacks being called. Easy handles leave the multi handle
    // before either is cleaned up, the order libcurl requires.
    ~Impl() {
        for (auto& [id, t] : transfers) {
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
        }
        curl_multi_cleanup(multi);
    }

    // Does nothing if a tick is already running, so several open transfers share one.
    void EnsureTicking(HttpClient& owner) {
        if (!tick.IsEmpty() || transfers.empty()) return;
        // Period 0: once per frame, and the loop never sleeps while a transfer is open.
        tick = rx::MainThreadScheduler::Instance().SchedulePeriodic(
            0, 0, rx::Clock::Unscaled, [&owner] { owner.Poll(); });
    }

    void StopTickingIfIdle() {
        if (!transfers.empty() || tick.IsEmpty()) return;
        // `tick` is emptied before Dispose runs, so code reached from Dispose already sees the
        // ticking as stopped.
        rx::Disposable t = std::move(tick);
        tick = {};
        t.Dispose();
    }

    // A finished or already cancelled id is no longer in the map, so a late or repeated dispose
    // does nothing. The callback is not called for a cancelled transfer.
    void Cancel(std::uint64_t id) {
        auto it = transfers.find(id);
        if (it == transfers.end()) return;
        curl_multi_remove_handle(multi, it->second->easy);
        curl_easy_cleanup(it->second->easy);
        transfers.erase(it);
        StopTickingIfIdle();
    }
};

HttpClient& HttpClient::Instance() {
    static HttpClient instance;
    return instance;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}
// Defined after Impl because destroying the unique_ptr needs the complete type.
HttpClient::~HttpClient() = default;

// Affects later calls to Send only; a transfer keeps the limit copied when it was created.
void HttpClient::SetMaxBodyBytes(std::size_t bytes) { impl_->maxBody = bytes; }

std::size_t HttpClient::InFlight() const { return impl_->transfers.size(); }

// `done` is not called from inside Send: results, including failures, are delivered by a later
// Poll.
rx::Disposable HttpClient::Send(HttpRequest request,
                                std::function<void(const HttpResponse&)> done) {
    auto t = std::make_unique<Transfer>();
    t->done = std::move(done);
    t->url = std::move(request.url);
    t->maxBody = impl_->maxBody;
    CURL* e = curl_easy_init();
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    // Other schemes that libcurl may support are refused, both for the first URL and for redirect
    // targets.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    const auto timeoutMs = static_cast<long>(request.timeoutSeconds * 1000.0);
    // libcurl reads 0 as no time limit, so zero, negative or sub-millisecond timeouts become 1 ms.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    if (request.formBody) {
        // Moved into the Transfer before its pointer is taken, because libcurl does not copy
        // POSTFIELDS. The explicit size lets the body contain zero bytes.
        t->form = std::move(*request.formBody);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->form.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->form.size()));
        // libcurl's default content type for POSTFIELDS is the URL-encoded form.
    }
    const std::uint64_t id = impl_->nextId++;
    // The id, not the Transfer pointer, travels with the handle, so Poll can look it up and notice
    // that it has been cancelled.
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
    curl_multi_add_handle(impl_->multi, e);
    impl_->transfers.emplace(id, std::move(t));
    impl_->EnsureTicking(*this);
    Impl* impl = impl_.get();
    return rx::Disposable::Create([impl, id] { impl->Cancel(id); });
}

// Nothing is sent until someone subscribes, and each subscription sends its own copy of the
// request. Failures arrive as an ordinary response followed by completion, so subscribers check
// the response's fields.
rx::Observable<HttpResponse> HttpClient::Request(HttpRequest request) {
    return rx::Observable<HttpResponse>::Create(
        [this, request](rx::ObserverPtr<HttpResponse> observer) {
            return Send(request, [observer](const HttpResponse& response) {
                observer->OnNext(response);
                observer->OnCompleted();
            });
        });
}

void HttpClient::Poll() {
    int running = 0;
    // Does the work that is ready and returns without waiting for the network.
    curl_multi_perform(impl_->multi, &running);
    // Collected first: a callback may start or cancel transfers.
    std::vector<std::pair<std::uint64_t, CURLcode>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        // The result code is copied out because libcurl's message does not outlive removal of its
        // handle.
        finished.emplace_back(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(priv)),
                              msg->data.result);
    }
    for (const auto& [id, code] : finished) {
        auto it = impl_->transfers.find(id);
        // A callback earlier in this loop may have cancelled this transfer and freed its handle.
        if (it == impl_->transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        // Taken out of the map before the callback runs, so InFlight no longer counts it and
        // disposing it from inside the callback finds nothing.
        impl_->transfers.erase(it);
        curl_multi_remove_handle(impl_->multi, t->easy);
        HttpResponse response;
        if (code == CURLE_OK) {
            // Means that a response arrived, whatever its status: a 404 has transportOk true, its
            // body, and also an error text.
            response.transportOk = true;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &response.status);
            response.body = std::move(t->body);
            if (response.status >= 400) response.error = "HTTP status " + std::to_string(response.status);
        } else if (t->tooLarge) {
            response.error = "response body larger than " + std::to_string(t->maxBody) + " bytes";
        } else {
            response.error = t->error[0] != '\0' ? t->error : curl_easy_strerror(code);
        }
        curl_easy_cleanup(t->easy);
        // Called last, when the handle is already freed, so the callback may send or cancel other
        // requests.
        if (t->done) t->done(response);
    }
    // Waits until the callbacks are done: if one of them sent a new request, the current tick
    // simply carries on.
    impl_->StopTickingIfIdle();
}

}  // namespace engine
