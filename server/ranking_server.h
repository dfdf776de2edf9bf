#pragma once
// The ranking service's HTTP side: checks every request, answers lists in the tab-separated
// layout the game's client parses, and serves a plain HTML page of a stage's lists.
//
//   r/send_week.php?a&b&c&d&e&f&g&h&i&j&k   one entry ("OK" on success)
//   r/get_week.php?g&s&u&b&e, r/get_all.php  one list; b = -1 asks for the rows around u
//   r/rankNNN.php, r/NNN/view.php            the browser page
//
// A refused request gets a 4xx status and a one-line "error: ..." text; nothing is stored.
// Weekly lists run Monday 00:00 UTC to Monday 00:00 UTC (common/ranking/rules.h).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/rate_limiter.h"
#include "server/storage.h"

namespace httplib {
class Server;
}

namespace rankserver {

struct ServerConfig {
    std::string host = "127.0.0.1";
    int port = 8765;  // 0: any free port
    int threads = 64;
    // Sends allowed per minute from one identifier and from one address; 0 turns a limit off.
    int sendsPerUidPerMinute = 12;
    int sendsPerAddressPerMinute = 120;
    // List and page requests allowed per minute from one address; 0: off.
    int listsPerAddressPerMinute = 1200;
    // Microseconds since 1970 UTC; tests replace it.
    std::function<std::int64_t()> now;
    bool quiet = false;  // no access log
    // How long an idle kept-alive connection holds its thread (and delays a stop).
    int keepAliveSeconds = 5;
    // A client that sends nothing for this long is cut off.
    int readTimeoutSeconds = 5;
};

class RankingServer {
  public:
    RankingServer(ServerConfig config, std::unique_ptr<Storage> storage);
    ~RankingServer();

    // Binds; false with `error` set when the address is taken or invalid.
    bool Bind(std::string& error);
    int Port() const { return port_; }
    // Serves until Stop (blocking).
    void Listen();
    void Stop();
    bool IsRunning() const;

    // The answer of one request, for the handlers and for tests.
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain; charset=utf-8";
    };

  private:
    void Routes();
    std::int64_t Now() const;

    ServerConfig config_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<httplib::Server> http_;
    RateLimiter sendsByUid_, sendsByAddress_, listsByAddress_;
    int port_ = 0;
};

}  // namespace rankserver
