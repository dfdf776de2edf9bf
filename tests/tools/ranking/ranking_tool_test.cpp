/*
 * Runs the ranking tool as a child process, as a user would from a shell, and checks its exit
 * status and printed text. The tests expect 0 for success, 1 when the server gives no answer and 2
 * for a wrong command line.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "tests/support/local_ranking_server.h"
#include "tests/support/temp_dir.h"

namespace {

struct ToolRun {
    int status = -1;
    std::string output;
};

// The shell splits args, so callers quote values with spaces themselves. Error output is merged
// into the result, which lets the checks find messages on either stream.
ToolRun Tool(const std::string& args) {
    ToolRun r;
    const std::string command = std::string(QUORREL_RANKING_TOOL) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    const int raw = ::pclose(pipe);
    // A tool ended by a signal has no exit status; -1 cannot be mistaken for one, and also stands
    // for a failed popen.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(RankingToolTest, SendThenListShowsTheEntry) {
    // Declared before the server, so the server stops before its database folder is removed.
    engine::testing::TempDir dir("ranking-tool");
    rankserver::testing::LocalRankingServer server(dir.Path());
    const std::string common =
        "--url " + server.BaseURL() + " --data-dir '" + (dir.Path() / "tool").string() + "'";

    const ToolRun sent = Tool(common + " --name 'Maintainer Mo' send 7 350000 10000");
    EXPECT_EQ(sent.status, 0) << sent.output;
    EXPECT_NE(sent.output.find("sent (player Maintainer Mo, "), std::string::npos) << sent.output;

    const ToolRun all = Tool(common + " list 7");
    EXPECT_EQ(all.status, 0) << all.output;
    EXPECT_NE(all.output.find("all-time list, from rank 1, 1 rows"), std::string::npos) << all.output;
    EXPECT_NE(all.output.find("* 1\t350000\t10000\t0\t0\tMaintainer Mo\n"), std::string::npos)
        << all.output;
    const ToolRun week = Tool(common + " list 7 --weekly --around");
    EXPECT_EQ(week.status, 0) << week.output;
    EXPECT_NE(week.output.find("weekly list, from rank 1, 1 rows, week ends at "), std::string::npos)
        << week.output;
}

TEST(RankingToolTest, FailuresAndMistakesHaveTheirOwnStatus) {
    engine::testing::TempDir dir("ranking-tool-fail");
    const std::string data = " --data-dir '" + (dir.Path() / "tool").string() + "'";
    // No server is started here, and the time-out bounds the wait.
    const ToolRun down = Tool("--url http://127.0.0.1:1/ --timeout 2" + data + " list 7");
    EXPECT_EQ(down.status, 1) << down.output;
    EXPECT_NE(down.output.find("no answer"), std::string::npos) << down.output;
    // The empty entry leaves only the data option, so it covers a call with no command at all.
    for (const char* bad : {"", "frob 7", "send 7", "send x 1", "list"}) {
        const ToolRun r = Tool(std::string(bad) + data);
        EXPECT_EQ(r.status, 2) << bad << "\n" << r.output;
    }
}

}  // namespace
