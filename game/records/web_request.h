#pragma once
// One HTTP GET (or form POST) handing the body back as text, with an in-memory cache of bodies
// keyed by URL and post data. The ranking client sends without caching and fetches lists with
// caching, and clears a stage's lists after a send.
//
// Main thread only. Every operation that starts a transfer returns a handle: disposing it
// drops the transfer and its callback (an owner that goes away first is never called back).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/time_span.h"
#include "rx/disposable.h"
#include "rx/observable.h"

namespace game {

class WebRequest {
  public:
    using Body = std::optional<std::string>;
    using Callback = std::function<void(const Body&)>;

    struct Cache {
        Cache(std::string url, std::optional<std::string> post, std::string recieve);

        std::string url;
        std::optional<std::string> post;
        std::string recieve;
        engine::DateTime datetime;  // expiry, UTC

        // Ordinal; an absent text equals only an absent text.
        bool Equals(std::string_view url, const std::optional<std::string>& post) const;
        bool IsExpired() const;

        // Lifetime given to new entries.
        static engine::TimeSpan Limit();
        static void SetLimit(engine::TimeSpan limit);
    };

    static int DefaultRequestTimeoutSec();
    static void SetDefaultRequestTimeoutSec(int seconds);
    static int DefaultCacheTimeoutMin();
    static void SetDefaultCacheTimeoutMin(int minutes);

    static std::vector<Cache>& CacheList();

    // Answers from the cache at once (before returning) on a hit, whatever `cache` says;
    // otherwise starts the transfer and calls back later from the main loop. Exactly one call
    // unless the handle is disposed first.
    static rx::Disposable RequestCallBack(const std::string& url,
                                          const std::optional<std::string>& post_data, bool cache,
                                          Callback callback);
    // One value (the body, or nothing on failure), then completion. The cache is looked up
    // now; on a miss every subscription runs its own transfer.
    static rx::Observable<Body> RequestObservable(const std::string& url,
                                                  const std::optional<std::string>& post_data,
                                                  bool cache);
    // The transfer itself: GET when `post_data` is absent or blank, else a form POST. A network
    // error or a status of 400 and above gives nothing and caches nothing.
    static rx::Disposable RequestRoutine(const std::string& url,
                                         const std::optional<std::string>& post_data, bool cache,
                                         Callback callback);

    // Purges expired entries, then returns the first entry equal to (url, post).
    static Body GetCache(std::string_view url, const std::optional<std::string>& post);
    // Absent or blank: everything; otherwise every entry whose URL begins with `url`.
    static void ClearCache(const std::optional<std::string>& url);
};

}  // namespace game
