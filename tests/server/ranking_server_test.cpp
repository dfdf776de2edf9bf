// The ranking server over HTTP on loopback, on both storage engines.

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

#include "server/ranking_server.h"
#include "tests/server/server_fixture.h"
#include "tests/support/local_ranking_server.h"

namespace rankserver {
namespace {

using namespace rankserver::testing;

// In seconds, as the week's end in list headers is; the test clock now_ counts microseconds, hence
// the factors of 1'000'000.
constexpr std::int64_t kMonday = 1767571200;  // 2026-01-05 00:00:00 UTC

// Runs a local server per test with a clock the test sets by hand, and talks to it through one
// HTTP client. Entry builds a send, Put sends it and gives the status, and List fetches a ranking
// as text for exact comparison.
class RankingServerTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        QUORREL_REQUIRE_ENGINE(GetParam());
        app_ = FreshApp();
        Start({});
    }

    // Replaces the running server with one using the given config. The old server is destroyed
    // first, so that two of them never have the storage open together. The directory and app_ stay
    // the same, so the new server works on the same data.
    void Start(ServerConfig config) {
        server_.reset();
        client_.reset();
        // Called by the server while the test moves the time, which is why now_ is atomic.
        config.now = [this] { return now_.load(); };
        server_ = std::make_unique<LocalRankingServer>(config, OpenEngine(GetParam(), dir_.Path()));
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
        client_->set_url_encode(false);  // paths are sent exactly as written
    }

    // Builds an entry that differs by player and v0. v1 is derived, so a v0 of 1000 goes with
    // 359000 in the expected lists; an empty name becomes "P" and the player number.
    Send Entry(int player, std::int32_t v0, std::string name = "") {
        Send s;
        s.app = app_;
        s.uid = MakeUid(player);
        s.v0 = v0;
        s.v1 = 360000 - v0;
        s.name = name.empty() ? "P" + std::to_string(player) : name;
        return s;
    }
    httplib::Result Get(const std::string& path) { return client_->Get(path.c_str()); }
    // Gives the HTTP status, or -1 when no answer came, so a lost connection fails a comparison
    // with 200 and does not crash.
    int Put(const Send& s) {
        auto r = Get(s.Path());
        return r ? r->status : -1;
    }
    // Player 999 sends no entry in these tests, so by default no row is marked as the viewer's
    // own.
    std::string List(bool weekly, const std::string& uid = MakeUid(999), int start = 0, int num = 100,
                     std::int32_t stage = 7) {
        auto r = Get(ListPath(weekly, app_, stage, uid, start, num));
        // EXPECT and not ASSERT, since the ASSERT macros can be used only in functions returning
        // void.
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
        return r ? r->body : "";
    }

    // Members are destroyed in reverse order, so the client and server go before the clock and
    // directory they use.
    engine::testing::TempDir dir_{"ranking-server"};
    // One hour into the week that starts at kMonday.
    std::atomic<std::int64_t> now_{(kMonday + 3600) * 1'000'000};
    std::int32_t app_ = 0;
    std::unique_ptr<LocalRankingServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_P(RankingServerTest, KeepsTheBestEntryPerPlayerInRankOrder) {
    ASSERT_EQ(Put(Entry(1, 1000)), 200);
    // Moving the clock gives each entry its own time, which decides the order of players 1 and 3
    // with equal v0.
    now_ += 1000;
    ASSERT_EQ(Put(Entry(2, 2000)), 200);
    now_ += 1000;
    ASSERT_EQ(Put(Entry(3, 1000)), 200);  // ties with player 1, who was first
    now_ += 1000;
    ASSERT_EQ(Put(Entry(2, 1500, "worse")), 200);  // answered, not kept
    Send offWeek = Entry(4, 5000);
    // Keeps the entry out of the weekly list while it still leads the all-time one.
    offWeek.k = 1;
    ASSERT_EQ(Put(offWeek), 200);
    Send otherStage = Entry(1, 9000);
    otherStage.stage = 8;
    ASSERT_EQ(Put(otherStage), 200);

    // A header holds the kind, the start, the number of rows and, for weekly lists, when the week
    // ends in seconds.
    const std::string week = "WEEK\t0\t3\t" + std::to_string(kMonday + 7 * 86400) + "\n";
    // Asked as player 3, so that row begins with 1 and the others with 0.
    EXPECT_EQ(List(true, MakeUid(3)),
              week + "0\t2000\t358000\t0\t0\tP2\n"
                     "0\t1000\t359000\t0\t0\tP1\n"
                     "1\t1000\t359000\t0\t0\tP3\n");
    EXPECT_EQ(List(false),
              "ALL\t0\t4\n"
              "0\t5000\t355000\t0\t0\tP4\n"
              "0\t2000\t358000\t0\t0\tP2\n"
              "0\t1000\t359000\t0\t0\tP1\n"
              "0\t1000\t359000\t0\t0\tP3\n");
    // Start 1 skips P4, and two rows follow.
    EXPECT_EQ(List(false, MakeUid(999), 1, 2),
              "ALL\t1\t2\n0\t2000\t358000\t0\t0\tP2\n0\t1000\t359000\t0\t0\tP1\n");
    // A start beyond the end is a valid request that returns no rows.
    EXPECT_EQ(List(false, MakeUid(999), 50, 10), "ALL\t50\t0\n");
}

TEST_P(RankingServerTest, AroundMeCentresOnThePlayersRow) {
    for (int p = 0; p < 20; ++p) {
        // Player 0 gets 2000 and player 19 gets 100, so the player number equals the 0-based rank.
        ASSERT_EQ(Put(Entry(p, 100 * (20 - p))), 200);
        now_ += 10;
    }
    // Player 10 has 0-based rank 10; six rows start three above it.
    std::string list = List(false, MakeUid(10), -1, 6);
    // Rank 7 is player 7 with 100 * 13 = 1300. Player 10's own row, with 1000, is marked by the
    // leading 1.
    EXPECT_TRUE(list.starts_with("ALL\t7\t6\n0\t1300\t")) << list;
    EXPECT_NE(list.find("\n1\t1000\t"), std::string::npos) << list;
    // Player 1 has rank 1; three above would be -2, so the list starts at 0.
    list = List(true, MakeUid(1), -1, 6);
    EXPECT_TRUE(list.starts_with("WEEK\t0\t6\t")) << "never before the top: " << list;
    EXPECT_TRUE(List(false, MakeUid(55), -1, 3).starts_with("ALL\t0\t3\n")) << "no entry: the top";
}

// An around-me list must not leave its connection reading an old snapshot: entries sent after
// it show in every later list.
TEST_P(RankingServerTest, ListsAfterAnAroundMeListSeeNewEntries) {
    ASSERT_EQ(Put(Entry(0, 500)), 200);
    for (int p = 1; p <= 6; ++p) {
        SCOPED_TRACE(p);
        // Only the side effect matters here: around-me lists are run before the next entry is
        // sent.
        for (bool weekly : {false, true}) List(weekly, MakeUid(0), -1, 5);
        now_ += 10;
        ASSERT_EQ(Put(Entry(p, 500 + p)), 200);
        for (bool weekly : {false, true}) {
            const std::string list = List(weekly);
            // Player 0 plus the p players sent so far give p + 1 rows. The count stays a single
            // digit, up to 7, so comparing the start of the text is enough.
            const std::string head = (weekly ? "WEEK\t0\t" : "ALL\t0\t") + std::to_string(p + 1);
            EXPECT_TRUE(list.starts_with(head)) << list;
        }
    }
}

TEST_P(RankingServerTest, WeeklyListsStartAfreshOnMondayUtc) {
    now_ = (kMonday - 1) * 1'000'000;  // Sunday 23:59:59 UTC
    ASSERT_EQ(Put(Entry(1, 1000)), 200);
    // The header is 20 characters long: 9 up to the last tab, 10 digits and the newline. The week
    // ends at kMonday, one second from now.
    EXPECT_EQ(List(true).substr(0, 20), "WEEK\t0\t1\t" + std::to_string(kMonday) + "\n");
    // Midnight itself already belongs to the new week, whose list is empty.
    now_ = kMonday * 1'000'000;
    EXPECT_EQ(List(true), "WEEK\t0\t0\t" + std::to_string(kMonday + 7 * 86400) + "\n");
    ASSERT_EQ(Put(Entry(1, 500)), 200) << "a worse time still enters the new week";
    EXPECT_NE(List(true).find("\t500\t"), std::string::npos);
    EXPECT_NE(List(false).find("\t1000\t"), std::string::npos) << "all-time keeps the best";
}

TEST_P(RankingServerTest, BadEntriesAreRefusedAndNothingIsStored) {
    const Send good = Entry(1, 1000);
    const std::string path = good.Path();
    // Swaps the value of one parameter and keeps the rest of the path: the old value runs to the
    // next '&' or to the end.
    auto replace = [&](const std::string& key, const std::string& value) {
        const std::size_t at = path.find(key + "=");
        const std::size_t end = path.find('&', at);
        return path.substr(0, at) + key + "=" + value +
               (end == std::string::npos ? "" : path.substr(end));
    };
    // Removes a parameter together with the '&' after it. For the last parameter the '&' before it
    // is left over and is cut off as well.
    auto drop = [&](const std::string& key) {
        const std::size_t at = path.find(key + "=");
        const std::size_t end = path.find('&', at);
        std::string p = path.substr(0, at) + (end == std::string::npos ? "" : path.substr(end + 1));
        if (p.back() == '&') p.pop_back();
        return p;
    };
    std::vector<std::string> bad;
    // Each parameter is tried missing, empty, malformed and repeated. d carries the name, for
    // which "x1" would be acceptable text, so it skips that case.
    for (const char* key : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}) {
        bad.push_back(drop(key));
        bad.push_back(replace(key, ""));
        if (std::string(key) != "d") bad.push_back(replace(key, "x1"));
        bad.push_back(path + "&" + key + "=1");  // repeated
    }
    bad.push_back(replace("a", "256"));
    bad.push_back(replace("a", "-1"));
    bad.push_back(replace("a", std::string(1000, '9')));
    // The check value is computed for a v0 of 1001 while the path still carries 1000, so the two
    // do not match.
    bad.push_back(replace("b", std::to_string(ranking::CheckValue(77, app_, 7, 1001, 359000, 0, 0))));
    bad.push_back(replace("c", "abcdefghij"));          // wrong check characters
    bad.push_back(replace("c", good.uid.substr(0, 9)));  // too short
    bad.push_back(replace("e", "-1"));
    bad.push_back(replace("e", "1000000"));
    // This is 2^31, one more than a signed 32-bit integer can hold.
    bad.push_back(replace("f", "2147483648"));
    bad.push_back(replace("g", "-1"));
    bad.push_back(replace("h", "1e5"));
    bad.push_back(replace("k", "2"));
    // Covers control characters, a zero byte, bytes that are not UTF-8, a name of nothing but plus
    // signs, a three-byte UTF-8 character cut after two bytes, and a name that is too long.
    for (const char* name : {"tab%09inside", "line%0Afeed", "cr%0D", "%00", "%FF%FE", "+++",
                             "%E3%81", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"})
        bad.push_back(replace("d", name));

    for (const std::string& p : bad) {
        auto r = Get(p);
        ASSERT_TRUE(r) << p;
        EXPECT_EQ(r->status, 400) << p;
        EXPECT_TRUE(r->body.starts_with("error: ")) << p << " -> " << r->body;
    }
    // Both lists are still empty, so a refused entry left no trace in either.
    EXPECT_EQ(List(true), "WEEK\t0\t0\t" + std::to_string(kMonday + 7 * 86400) + "\n");
    EXPECT_EQ(List(false), "ALL\t0\t0\n");
    EXPECT_EQ(Put(good), 200) << "the unaltered entry is fine";
}

TEST_P(RankingServerTest, BadListRequestsAreRefused) {
    const std::string uid = MakeUid(1);
    // Covers missing parameters, a start below the -1 that asks for an around-me list, row counts
    // of 0 and 101, a short uid, a value that is not a number and one too large for an integer.
    for (const std::string& p : std::vector<std::string>{
             "/r/get_all.php", "/r/get_all.php?g=1&s=7&u=" + uid + "&b=0",
          "/r/get_all.php?g=1&s=7&u=" + uid + "&b=-2&e=10",
          "/r/get_all.php?g=1&s=7&u=" + uid + "&b=0&e=0",
          "/r/get_week.php?g=1&s=7&u=" + uid + "&b=0&e=101",
          "/r/get_week.php?g=1&s=7&u=abc&b=0&e=10",
          "/r/get_week.php?g=x&s=7&u=" + uid + "&b=0&e=10",
          "/r/get_week.php?g=1&s=7&u=" + uid + "&b=99999999999999999999999&e=10",
          "/r/rank001.php?s=7"}) {
        auto r = Get(p);
        ASSERT_TRUE(r) << p;
        EXPECT_EQ(r->status, 400) << p;
        EXPECT_TRUE(r->body.starts_with("error: ")) << p;
    }
    // The client sends the dots unchanged, so the server itself has to answer with 404.
    auto unknown = Get("/r/../etc/passwd");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

TEST_P(RankingServerTest, NamesAreDataNeverQueryOrLayout) {
    // Mixes SQL quoting, a LIKE wildcard and HTML markup in one name.
    const std::string tricky = "'); DROP TABLE entries;-- 100% <b>&";
    ASSERT_EQ(Put(Entry(1, 1000, tricky)), 200);
    ASSERT_EQ(Put(Entry(2, 900, "名前\\,%")), 200);
    // The text list returns names exactly as sent; the HTML page below must show the same name
    // escaped.
    EXPECT_EQ(List(false), "ALL\t0\t2\n0\t1000\t359000\t0\t0\t" + tricky +
                               "\n0\t900\t359100\t0\t0\t名前\\,%\n");
    // The path number lies between 1000 and 1999, for example 1345 when app_ is 2345; the full
    // value is passed in g.
    auto page = Get("/r/" + std::to_string(app_ % 1000 + 1000) + "/view.php?g=" +
                    std::to_string(app_) + "&s=7&u=" + MakeUid(2) + "&l=1&t=1&n=5&p=google");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("&#39;); DROP TABLE entries;-- 100% &lt;b&gt;&amp;"), std::string::npos);
    EXPECT_EQ(page->body.find("<b>&"), std::string::npos);
    // Player 2 is the viewer, so the second row carries the "me" class.
    EXPECT_NE(page->body.find("<tr class=\"me\"><td>2</td><td class=\"n\">名前"), std::string::npos);
    auto old = Get("/r/rank" + std::to_string(app_ % 1000 + 1000) + ".php?g=" + std::to_string(app_) + "&s=7");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->status, 200);
}

TEST_P(RankingServerTest, AbuseLimitsRefuseWithoutStoring) {
    ServerConfig config;
    config.sendsPerUidPerMinute = 3;
    config.sendsPerAddressPerMinute = 5;
    config.listsPerAddressPerMinute = 4;
    // Replaces the server from SetUp, whose config left these limits at their defaults.
    Start(config);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Put(Entry(1, 100 + i)), 200);
    EXPECT_EQ(Put(Entry(1, 5000)), 429) << "one identifier";
    EXPECT_EQ(Put(Entry(2, 10)), 200);
    // The refused send counts towards the address too: 3 + 1 + 1 make five, so this sixth one is
    // over the limit although player 3 has not sent before.
    EXPECT_EQ(Put(Entry(3, 20)), 429) << "one address";
    // Neither refused value appears: player 1 keeps 102, the best of 100, 101 and 102.
    EXPECT_EQ(List(false), "ALL\t0\t2\n0\t102\t359898\t0\t0\tP1\n0\t10\t359990\t0\t0\tP2\n");
    now_ += 60'000'000;  // the next minute
    EXPECT_EQ(Put(Entry(1, 5000)), 200);
    // Uses up the four lists allowed in this minute, so the fifth, below, is refused. List itself
    // checks that these four succeed.
    for (int i = 0; i < 4; ++i) List(false);
    auto r = Get(ListPath(false, app_, 7, MakeUid(1)));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 429);
}

TEST_P(RankingServerTest, OversizedAndSlowRequestsAreCutOff) {
    // Posts 10 MiB. The server may close the connection while the body is still being sent, so the
    // client sees either 413 or no answer.
    auto big = client_->Post("/r/send_week.php", std::string(10 << 20, 'x'), "text/plain");
    EXPECT_TRUE(!big || big->status == 413) << (big ? big->status : 0);
    auto longUri = Get("/r/get_all.php?g=1&s=7&u=" + std::string(9000, 'a') + "&b=0&e=1");
    ASSERT_TRUE(longUri);
    EXPECT_EQ(longUri->status, 414);

    // A client that stops in the middle of its request line is dropped after the read time-out.
    ServerConfig config;
    config.readTimeoutSeconds = 1;
    Start(config);
    // A raw socket, because the HTTP client would send a whole request.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(server_->Port()));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Keeps recv from blocking forever if the server does not hang up. It is longer than the 5
    // seconds allowed below, so running into it still fails the test.
    timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    const char partial[] = "GET /r/send_week.php?a=1";
    // The 1 subtracted leaves out the string's terminating zero.
    ASSERT_GT(::send(fd, partial, sizeof partial - 1, 0), 0);
    const auto start = std::chrono::steady_clock::now();
    char buffer[256];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    ::close(fd);
    // 0 means the server closed the connection; -1 covers a reset, and also the receive limit,
    // which the time check below tells apart.
    EXPECT_LE(got, 0) << "closed without an answer";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(List(false), "ALL\t0\t0\n");
}

// Both names consist of letters only, so they can serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(Engines, RankingServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace rankserver
