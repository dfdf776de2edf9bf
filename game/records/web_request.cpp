/*
 * Fetches text over HTTP and remembers successful bodies for a limited time. Both request entry
 * points ask GetCache first and fall back to RequestRoutine, which alone starts transfers and adds
 * to the list. The timeout, the cache lifetime and the list are process-wide, so a change made by
 * one caller affects the others.
 */
#include "game/records/web_request.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/platform/http_client.h"
#include "game/util/csharp_extension.h"

namespace game {

namespace {

// Read when a transfer starts, so a new value does not affect transfers already running.
int g_requestTimeoutSec = 30;
engine::TimeSpan g_limit = engine::TimeSpan::FromMinutes(5);

}  // namespace

// The expiry is fixed here from the current limit. An entry made at 12:00 with a limit of 5
// minutes keeps 12:05 even if the limit changes later.
WebRequest::Cache::Cache(std::string u, std::optional<std::string> p, std::string r)
    : url(std::move(u)), post(std::move(p)), recieve(std::move(r)),
      datetime(engine::Clock::UtcNow() + g_limit) {}

// An absent post and an empty one are different keys, although RequestRoutine sends both without a
// form body.
bool WebRequest::Cache::Equals(std::string_view u, const std::optional<std::string>& p) const {
    return url == u && post == p;
}

// Strictly later, so an entry is still valid at the exact moment of its expiry.
bool WebRequest::Cache::IsExpired() const { return engine::Clock::UtcNow() > datetime; }

engine::TimeSpan WebRequest::Cache::Limit() { return g_limit; }
void WebRequest::Cache::SetLimit(engine::TimeSpan limit) { g_limit = limit; }

int WebRequest::DefaultRequestTimeoutSec() { return g_requestTimeoutSec; }
void WebRequest::SetDefaultRequestTimeoutSec(int seconds) { g_requestTimeoutSec = seconds; }

// Whole minutes only: a limit of 90 seconds set through Cache::SetLimit reads back as 1.
int WebRequest::DefaultCacheTimeoutMin() { return static_cast<int>(g_limit.TotalMinutes()); }
void WebRequest::SetDefaultCacheTimeoutMin(int minutes) {
    g_limit = engine::TimeSpan::FromMinutes(minutes);
}

// Created on first use and kept until the program ends. GetCache and ClearCache erase from it, so
// references to entries must not be held across those calls.
std::vector<WebRequest::Cache>& WebRequest::CacheList() {
    static std::vector<Cache> list;
    return list;
}

rx::Disposable WebRequest::RequestCallBack(const std::string& url,
                                           const std::optional<std::string>& post_data,
                                           bool cache, Callback callback) {
    // Tests whether a body is present, not whether it has text, so a cached empty body is a hit.
    // The hit is a copy, which lets the callback clear the cache.
    if (Body hit = GetCache(url, post_data)) {
        if (callback) callback(hit);
        return rx::Disposable::Empty();
    }
    return RequestRoutine(url, post_data, cache, std::move(callback));
}

rx::Observable<WebRequest::Body> WebRequest::RequestObservable(
    const std::string& url, const std::optional<std::string>& post_data, bool cache) {
    if (Body hit = GetCache(url, post_data)) return rx::Return(std::move(hit));
    // Captured by value because a subscription may come long after the caller's strings are gone.
    return rx::Observable<Body>::Create(
        [url, post_data, cache](rx::ObserverPtr<Body> observer) {
            return RequestRoutine(url, post_data, cache, [observer](const Body& body) {
                observer->OnNext(body);
                observer->OnCompleted();
            });
        });
}

rx::Disposable WebRequest::RequestRoutine(const std::string& url,
                                          const std::optional<std::string>& post_data,
                                          bool cache, Callback callback) {
    engine::HttpRequest request;
    request.url = url;
    if (!CSharpExtension::IsNullOrWhiteSpace(post_data)) request.formBody = *post_data;
    request.timeoutSeconds = g_requestTimeoutSec;
    return engine::HttpClient::Instance().Send(
        std::move(request),
        [url, post_data, cache, callback = std::move(callback)](const engine::HttpResponse& r) {
            // A failure still calls back, so waiting callers can finish their work.
            if (!r.Ok()) {
                if (callback) callback(std::nullopt);
                return;
            }
            // Stored before the callback runs, so a callback that asks for the same key gets a
            // hit. Two overlapping requests for one key both add an entry, and GetCache then
            // returns the older one.
            if (cache) CacheList().emplace_back(url, post_data, r.body);
            if (callback) callback(r.body);
        });
}

WebRequest::Body WebRequest::GetCache(std::string_view url,
                                      const std::optional<std::string>& post) {
    auto& list = CacheList();
    // Purging the whole list first means the search below sees live entries only, and it keeps
    // bodies nobody asks for again from piling up.
    std::erase_if(list, [](const Cache& c) { return c.IsExpired(); });
    for (const Cache& c : list)
        if (c.Equals(url, post)) return c.recieve;
    return std::nullopt;
}

void WebRequest::ClearCache(const std::optional<std::string>& url) {
    auto& list = CacheList();
    if (CSharpExtension::IsNullOrWhiteSpace(url)) {
        list.clear();
        return;
    }
    // Plain text prefix, whatever the post data: clearing "a/b" also removes "a/bc".
    std::erase_if(list, [&](const Cache& c) { return c.url.starts_with(*url); });
}

}  // namespace game
