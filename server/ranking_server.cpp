/*
 * Serves the ranking over HTTP. Routes registers the handlers, and each one checks its query keys,
 * asks the limiter for its kind of request, calls the storage and returns an Answer; a wrapper
 * sends that Answer and turns storage failures into status 503. Sends and lists are plain text,
 * the ranking page is HTML. Handlers run on the library's pool threads and share the storage and
 * the limiters. The owner calls Bind, then Listen, which blocks until Stop.
 */
#include "server/ranking_server.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <iostream>
#include <optional>

#include "common/ranking/rules.h"

namespace rankserver {

namespace {

using Answer = RankingServer::Answer;

// Each refusal is one text line with the reason. The content type is left to Answer's default.
Answer Refuse(int status, const std::string& why) { return Answer{status, "error: " + why + "\n"}; }

// Exactly one value under `key`: digits with an optional leading minus, within [min, max].
std::optional<std::int64_t> IntParam(const httplib::Request& req, const char* key,
                                     std::int64_t min, std::int64_t max, std::string& error) {
    // A repeated key is refused because it would be unclear which value counts.
    if (req.get_param_value_count(key) != 1) {
        error = std::string("query key '") + key + (req.has_param(key) ? "' is repeated" : "' is missing");
        return std::nullopt;
    }
    const std::string text = req.get_param_value(key);
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // from_chars takes no leading spaces or plus sign and stops at the first character that
    // doesn't fit, so "12x" leaves end short of last. ec reports values beyond 64 bits. The
    // longest 64-bit number has 19 digits and a minus sign, hence 20; longer text could only be
    // padded with zeros.
    if (text.empty() || text.size() > 20 || ec != std::errc() || end != last) {
        error = std::string("query key '") + key + "' is not a whole number";
        return std::nullopt;
    }
    // Callers rely on these limits when they narrow the value to 32 bits afterwards.
    if (value < min || value > max) {
        error = std::string("query key '") + key + "' is out of range (" + std::to_string(min) +
                ".." + std::to_string(max) + ")";
        return std::nullopt;
    }
    return value;
}

// A key that is present with an empty value passes here; judging the content is left to the
// caller.
std::optional<std::string> TextParam(const httplib::Request& req, const char* key,
                                     std::string& error) {
    if (req.get_param_value_count(key) != 1) {
        error = std::string("query key '") + key + (req.has_param(key) ? "' is repeated" : "' is missing");
        return std::nullopt;
    }
    return req.get_param_value(key);
}

// Keeps the error from TextParam when the key is missing or repeated, and sets its own only for a
// value that breaks the identifier rules.
std::optional<std::string> UidParam(const httplib::Request& req, const char* key,
                                    std::string& error) {
    auto uid = TextParam(req, key, error);
    if (uid && !ranking::IsValidUid(*uid)) {
        error = std::string("query key '") + key + "' is not a valid identifier";
        return std::nullopt;
    }
    return uid;
}

// Goes through the input once, so the & of a replacement is not escaped again. The five characters
// are ASCII, so the bytes of multi-byte UTF-8 characters pass through unchanged.
std::string HtmlEscape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

void Send(httplib::Response& res, const Answer& a) {
    res.status = a.status;
    res.set_content(a.body, a.contentType.c_str());
}

}  // namespace

// The limiters read config_, since the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so config_ has to stay declared before them.
RankingServer::RankingServer(ServerConfig config, std::unique_ptr<Storage> storage)
    : config_(std::move(config)), storage_(std::move(storage)),
      http_(std::make_unique<httplib::Server>()),
      sendsByUid_(config_.sendsPerUidPerMinute),
      sendsByAddress_(config_.sendsPerAddressPerMinute),
      listsByAddress_(config_.listsPerAddressPerMinute) {
    // A pool without threads would answer nothing, so at least one is used.
    const int threads = config_.threads < 1 ? 1 : config_.threads;
    // One thread per kept-alive connection: the pool is sized for the clients, not the cores.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // Only small GET requests are legitimate; slow or huge ones are cut off.
    http_->set_payload_max_length(16 * 1024);
    http_->set_read_timeout(config_.readTimeoutSeconds, 0);
    http_->set_write_timeout(5, 0);
    // An idle kept-alive connection occupies its pool thread, so this timeout decides how soon the
    // thread is free for another client.
    http_->set_keep_alive_timeout(config_.keepAliveSeconds);
    http_->set_keep_alive_max_count(1000);
    // Answers are one small write: without this, delayed acknowledgements add ~40 ms each.
    http_->set_tcp_nodelay(true);
    // The handlers are registered before the server can be listening, so no request meets a
    // half-filled table.
    Routes();
}

RankingServer::~RankingServer() { Stop(); }

// Microseconds since 1970. A clock supplied in config_.now must use the same unit, because the
// handlers divide by 1'000'000 to get the seconds for the week functions.
std::int64_t RankingServer::Now() const {
    if (config_.now) return config_.now();
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// On success port_ holds the real port, also when port 0 let the system choose one. On failure
// error is filled and Listen must not be called.
bool RankingServer::Bind(std::string& error) {
    if (config_.port == 0) {
        port_ = http_->bind_to_any_port(config_.host.c_str());
        if (port_ > 0) return true;
    } else if (http_->bind_to_port(config_.host.c_str(), config_.port)) {
        port_ = config_.port;
        return true;
    }
    error = "cannot listen on " + config_.host + ":" + std::to_string(config_.port);
    return false;
}

// Needs a successful Bind first, and keeps the calling thread until Stop.
void RankingServer::Listen() { http_->listen_after_bind(); }
void RankingServer::Stop() {
    if (http_) http_->stop();
}
bool RankingServer::IsRunning() const { return http_->is_running(); }

void RankingServer::Routes() {
    // Wraps a handler that returns an Answer into the form the library calls. The details of a
    // StorageError go to the server's log, while the client gets a general message. The handler is
    // captured by copy because Routes has returned long before requests arrive.
    auto guard = [this](auto handler) {
        return [this, handler](const httplib::Request& req, httplib::Response& res) {
            try {
                Send(res, handler(req));
            } catch (const StorageError& e) {
                std::cerr << "quorrel-ranking-server: " << e.what() << "\n";
                Send(res, Refuse(503, "storage unavailable, try again later"));
            }
        };
    };

    http_->Get("/r/send_week.php", guard([this](const httplib::Request& req) -> Answer {
        std::string error;
        // Each key is read only if the one before it was accepted. So error describes the first
        // bad key, and once k has a value all the others have one too, which is why they can be
        // dereferenced below without further tests.
        const auto a = IntParam(req, "a", 0, ranking::kMaxSalt, error);
        const auto b = a ? IntParam(req, "b", INT32_MIN, INT32_MAX, error) : std::nullopt;
        const auto c = b ? UidParam(req, "c", error) : std::nullopt;
        const auto d = c ? TextParam(req, "d", error) : std::nullopt;
        if (d) {
            // Returns here because d does hold a value, so the chain would go on and lose the
            // reason.
            if (auto why = ranking::CheckName(*d)) {
                error = "query key 'd': " + *why;
                return Refuse(400, error);
            }
        }
        const auto e = d ? IntParam(req, "e", 0, ranking::kMaxApp, error) : std::nullopt;
        const auto f = e ? IntParam(req, "f", 0, ranking::kMaxStage, error) : std::nullopt;
        const auto g = f ? IntParam(req, "g", 0, INT32_MAX, error) : std::nullopt;
        const auto h = g ? IntParam(req, "h", 0, INT32_MAX, error) : std::nullopt;
        const auto i = h ? IntParam(req, "i", 0, INT32_MAX, error) : std::nullopt;
        const auto j = i ? IntParam(req, "j", 0, INT32_MAX, error) : std::nullopt;
        const auto k = j ? IntParam(req, "k", 0, 1, error) : std::nullopt;
        if (!k) return Refuse(400, error);
        // Loses nothing for b and for g to j, whose ranges above lie within 32 bits.
        auto i32 = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
        // b must equal the value computed from a, the app, the stage and the four values. This
        // comes before the limiters, so an entry refused here doesn't reach them.
        if (i32(*b) != ranking::CheckValue(i32(*a), i32(*e), i32(*f), i32(*g), i32(*h), i32(*i),
                                           i32(*j)))
            return Refuse(400, "the check value does not match the entry");
        const std::int64_t now = Now();
        // The address is asked first, and when it is over its limit the identifier's limiter is
        // not asked at all.
        if (!sendsByAddress_.Allow(req.remote_addr, now) || !sendsByUid_.Allow(*c, now))
            return Refuse(429, "too many entries, try again in a minute");
        Entry entry;
        entry.app = i32(*e);
        entry.stage = i32(*f);
        entry.uid = *c;
        entry.name = *d;
        entry.v0 = i32(*g);
        entry.v1 = i32(*h);
        entry.v2 = i32(*i);
        entry.v3 = i32(*j);
        // k = 1 keeps the entry out of the weekly list. week is filled in either way, and the
        // storage decides by the weekly flag.
        entry.weekly = *k == 0;
        // The week is counted from seconds, but created keeps the full microseconds, which makes
        // ties between equal v0 rarer; the earlier entry ranks first.
        entry.week = ranking::WeekIndex(now / 1'000'000);
        entry.created = now;
        storage_->Put(entry);  // committed before the answer
        return Answer{200, "OK\n"};
    }));

    // Makes one handler per list. weekly is captured by value because it is a parameter that is
    // gone when the handler runs.
    auto list = [this](bool weekly) {
        return [this, weekly](const httplib::Request& req) -> Answer {
            std::string error;
            const auto g = IntParam(req, "g", 0, ranking::kMaxApp, error);
            const auto s = g ? IntParam(req, "s", 0, ranking::kMaxStage, error) : std::nullopt;
            const auto u = s ? UidParam(req, "u", error) : std::nullopt;
            // b is the first row wanted, counted from 0, or -1 for a page around the player's own
            // entry.
            const auto b = u ? IntParam(req, "b", -1, ranking::kMaxStart, error) : std::nullopt;
            const auto e = b ? IntParam(req, "e", 1, ranking::kMaxRows, error) : std::nullopt;
            if (!e) return Refuse(400, error);
            const std::int64_t now = Now();
            if (!listsByAddress_.Allow(req.remote_addr, now))
                return Refuse(429, "too many requests, try again in a minute");
            ListQuery q;
            q.app = static_cast<std::int32_t>(*g);
            q.stage = static_cast<std::int32_t>(*s);
            q.kind = weekly ? ListKind::Weekly : ListKind::AllTime;
            q.week = ranking::WeekIndex(now / 1'000'000);
            q.uid = *u;
            q.around = *b == -1;
            // b = -1 gives around = true with start 0, while b = 25 gives around = false and a
            // page that begins with the 26th row.
            q.start = *b < 0 ? 0 : static_cast<std::int32_t>(*b);
            q.num = static_cast<std::int32_t>(*e);
            const ListResult r = storage_->List(q);
            // The first line holds the list's name, the position of the first row, the number of
            // rows and, for the weekly list, the value of WeekEnd. An all-time page of two rows
            // from the top starts with ALL, 0 and 2, separated by tabs. One line per row follows.
            std::string body = weekly ? "WEEK\t" : "ALL\t";
            body += std::to_string(r.begin) + "\t" + std::to_string(r.rows.size());
            if (weekly) body += "\t" + std::to_string(ranking::WeekEnd(now / 1'000'000));
            body += "\n";
            for (const Row& row : r.rows) {
                // Tells the client which row is its own without sending anyone's identifier.
                body += row.uid == q.uid ? "1\t" : "0\t";
                body += std::to_string(row.v0) + "\t" + std::to_string(row.v1) + "\t" +
                        std::to_string(row.v2) + "\t" + std::to_string(row.v3) + "\t";
                body += row.name;  // checked on entry: no TAB or line break can be in it
                body += "\n";
            }
            return Answer{200, std::move(body)};
        };
    };
    http_->Get("/r/get_week.php", guard(list(true)));
    http_->Get("/r/get_all.php", guard(list(false)));

    // Builds the HTML page with both lists. App and stage come from the query keys g and s; the
    // digits in the path only have to match the route.
    auto page = [this](const httplib::Request& req) -> Answer {
        std::string error;
        const auto g = IntParam(req, "g", 0, ranking::kMaxApp, error);
        const auto s = g ? IntParam(req, "s", 0, ranking::kMaxStage, error) : std::nullopt;
        if (!s) return Refuse(400, error);
        const std::int64_t now = Now();
        if (!listsByAddress_.Allow(req.remote_addr, now))
            return Refuse(429, "too many requests, try again in a minute");
        // The asking player's row is marked when a valid identifier comes along.
        const std::string uid = req.get_param_value("u");
        // A missing key reads as empty text, so everything except l=1 gives the English headings.
        const bool japanese = req.get_param_value("l") == "1";
        std::string html =
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
            "<meta name=\"viewport\" content=\"width=device-width\"><title>Ranking</title>"
            "<style>body{font-family:sans-serif}table{border-collapse:collapse}"
            "td,th{padding:2px 8px;text-align:right}td.n{text-align:left}tr.me{font-weight:bold}"
            "</style></head><body>\n";
        html += "<h1>" + std::string(japanese ? "ランキング" : "Ranking") + " — stage " +
                std::to_string(*s) + "</h1>\n";
        // Both tables use the same now, so they agree on the current week. They are two separate
        // reads, and an entry stored in between may appear only in the second.
        for (bool weekly : {true, false}) {
            ListQuery q;
            q.app = static_cast<std::int32_t>(*g);
            q.stage = static_cast<std::int32_t>(*s);
            q.kind = weekly ? ListKind::Weekly : ListKind::AllTime;
            q.week = ranking::WeekIndex(now / 1'000'000);
            q.num = ranking::kMaxRows;
            const ListResult r = storage_->List(q);
            html += std::string("<h2>") + (weekly ? (japanese ? "今週" : "This week")
                                                  : (japanese ? "総合" : "All time")) +
                    "</h2>\n<table><tr><th>#</th><th>Name</th><th>V0</th><th>V1</th>"
                    "<th>V2</th><th>V3</th></tr>\n";
            for (std::size_t i = 0; i < r.rows.size(); ++i) {
                const Row& row = r.rows[i];
                html += row.uid == uid ? "<tr class=\"me\">" : "<tr>";
                // Positions count from 0 and the page from 1: begin 0 and i 0 show as 1. The name
                // is text chosen by a player, so it is escaped before it enters the page.
                html += "<td>" + std::to_string(r.begin + static_cast<int>(i) + 1) + "</td>" +
                        "<td class=\"n\">" + HtmlEscape(row.name) + "</td><td>" +
                        std::to_string(row.v0) + "</td><td>" + std::to_string(row.v1) +
                        "</td><td>" + std::to_string(row.v2) + "</td><td>" +
                        std::to_string(row.v3) + "</td></tr>\n";
            }
            html += "</table>\n";
        }
        html += "</body></html>\n";
        return Answer{200, std::move(html), "text/html; charset=utf-8"};
    };
    // Both address forms lead to the same page and need at least three digits: rank001.php
    // matches, rank12.php does not.
    http_->Get(R"(/r/rank(\d{3,})\.php)", guard(page));
    http_->Get(R"(/r/(\d{3,})/view\.php)", guard(page));

    // Every refusal the library makes itself (unknown path, oversized request) also says why.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The handlers' own refusals arrive here as well, with their reason already in the body,
        // and must not be overwritten.
        if (!res.body.empty()) return;
        const std::string why = res.status == 404   ? "not found"
                                : res.status == 413 ? "request body too large"
                                : res.status == 414 ? "request address too long"
                                                    : "HTTP status " + std::to_string(res.status);
        res.set_content("error: " + why + "\n", "text/plain; charset=utf-8");
    });
    if (!config_.quiet) {
        // Only refused requests are logged, and by path alone: the query, with its identifiers and
        // names, stays out of the log.
        http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
            if (res.status >= 400)
                std::cerr << req.remote_addr << " " << req.method << " " << req.path << " "
                          << res.status << "\n";
        });
    }
}

}  // namespace rankserver
