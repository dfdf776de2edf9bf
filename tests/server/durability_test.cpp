// The real server process killed in the middle of a stream of sends keeps every entry it
// acknowledged.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "tests/server/server_fixture.h"

extern char** environ;

namespace rankserver {
namespace {

using namespace rankserver::testing;

// Runs once for each storage variant; the parameter also chooses the SQLite sync mode.
class DurabilityTest : public ::testing::TestWithParam<std::string> {};

// Starts the server on a free port; its pid and port.
std::pair<pid_t, int> Spawn(const std::vector<std::string>& args) {
    // The child's standard output goes into this pipe, so the port it chose can be read from its
    // first line.
    int out[2];
    if (::pipe(out) != 0) return {-1, 0};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    // The pointers borrow from args, which outlives the spawn call. The null entry added below
    // ends the array, as posix_spawn requires.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return {-1, 0};
    }
    // "quorrel-ranking-server: listening on http://127.0.0.1:PORT/ (...)"
    std::string line;
    // Reading byte by byte stops at the newline. If the child exits early, the read meets end of
    // file, because the parent has closed its own write end; the port then stays 0.
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    ::close(out[0]);
    // The search starts at the address in order to pass the earlier colons, after the program name
    // and after "http". Without an address both searches give npos and the port is 0.
    const auto colon = line.find(':', line.find("127.0.0.1"));
    const int port = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
    return {pid, port};
}

TEST_P(DurabilityTest, KilledServerKeepsEveryAcknowledgedEntry) {
    QUORREL_REQUIRE_ENGINE(GetParam());
    engine::testing::TempDir dir("ranking-durability");
    // True for both "sqlite" and "sqlite-normal".
    const bool sqlite = GetParam() != "postgresql";
    const std::string where = sqlite ? (dir.Path() / "ranking.sqlite3").string() : PostgresURL();
    const std::int32_t app = FreshApp();
    // "sqlite-normal": commits handed to the system without a sync still survive a kill.
    auto [pid, port] = Spawn({QUORREL_RANKING_SERVER_BIN, "--port", "0", "--db", where, "--quiet",
                              "--sends-per-address", "0", "--threads", "8", "--sqlite-sync",
                              GetParam() == "sqlite-normal" ? "normal" : "full"});
    ASSERT_GT(pid, 0);
    ASSERT_GT(port, 0);

    std::mutex mutex;
    std::map<std::string, std::int32_t> acknowledged;
    std::atomic<bool> stop{false};
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&, t] {
            // Each thread has a client of its own, so four sends can be in flight at once.
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(2, 0);
            client.set_url_encode(false);
            for (int i = 0; !stop; ++i) {
                Send s;
                s.app = app;
                // Gives each thread its own range: thread 2 starts at 200000, so threads do not
                // overwrite each other's entries while i stays below 100000.
                s.uid = MakeUid(t * 100000 + i);
                s.v0 = 1 + i;
                auto r = client.Get(s.Path().c_str());
                if (!r) break;  // the server is gone
                // Noted only after the answer has come. An entry stored just before the kill but
                // not yet answered is not in the map, and the test makes no claim about it.
                if (r->status == 200) {
                    std::lock_guard lock(mutex);
                    acknowledged[s.uid] = s.v0;
                }
            }
        });
    }
    // Kill it while sends are in flight.
    for (int i = 0; i < 400; ++i) {
        {
            std::lock_guard lock(mutex);
            // Waits for enough acknowledged entries, but for no more than about two seconds (400
            // rounds of 5 ms).
            if (acknowledged.size() >= 150) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The senders normally leave on their first failed request; the flag also ends one that would
    // otherwise go on.
    stop = true;
    for (auto& s : senders) s.join();
    // With too few entries the check below would prove little.
    ASSERT_GT(acknowledged.size(), 20u);

    // Opened once the server process has been reaped, so the rows come from what it left behind.
    // Both SQLite variants reopen as "sqlite".
    std::unique_ptr<Storage> storage = OpenEngine(sqlite ? "sqlite" : GetParam(), dir.Path());
    std::map<std::string, std::int32_t> stored;
    for (int start = 0;; start += ranking::kMaxRows) {
        ListQuery q;
        q.app = app;
        q.stage = 7;
        q.kind = ListKind::AllTime;
        q.start = start;
        q.num = ranking::kMaxRows;
        const ListResult page = storage->List(q);
        for (const Row& row : page.rows) stored[row.uid] = row.v0;
        // A short page is the last one. If the rows fill the last page exactly, one further, empty
        // page ends the loop.
        if (page.rows.size() < static_cast<std::size_t>(ranking::kMaxRows)) break;
    }
    // Checked in one direction: acknowledged entries must be stored, while extra stored rows are
    // allowed.
    for (const auto& [uid, v0] : acknowledged) {
        auto it = stored.find(uid);
        ASSERT_NE(it, stored.end()) << uid << " was acknowledged and is lost";
        EXPECT_EQ(it->second, v0);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DurabilityTest,
                         ::testing::Values("sqlite", "sqlite-normal", "postgresql"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "sqlite-normal" becomes "sqlite_normal".
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace rankserver
