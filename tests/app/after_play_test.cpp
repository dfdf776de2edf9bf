// A stage autoplayed to its result, then the screens after it played by a script against a
// local ranking server; what the screens showed is compared with the save data read back by
// quorrel-save.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "tests/support/local_ranking_server.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

RunResult Shell(const std::string& command) {
    RunResult r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) r.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// "print: PATH = TEXT" lines, in order; a path printed twice keeps every value.
std::multimap<std::string, std::string> Printed(const std::string& output) {
    std::multimap<std::string, std::string> out;
    const std::regex line(R"(print: (\S+) = (.*))");
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
        out.emplace((*it)[1].str(), (*it)[2].str());
    return out;
}

class AfterPlay : public ::testing::Test {
  protected:
    std::string Save(const std::string& args) {
        const RunResult r = Shell(std::string("'") + QUORREL_SAVE_EXE + "' " + args);
        EXPECT_EQ(r.status, 0) << args << "\n" << r.output;
        return r.output;
    }
    std::string Get(const std::string& key, const std::string& type) {
        std::string value = Save("get " + Quote(data / "preferences.json") + " " + key + " " + type);
        while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.pop_back();
        return value;
    }

    engine::testing::TempDir temp{"quorrel-after-play"};
    const fs::path dir = temp.Path();
    const fs::path data = dir / "data";
    rankserver::testing::LocalRankingServer server{dir};
};

TEST_F(AfterPlay, ScreensAfterAClearMatchTheSaveData) {
    // A save from a build before the spendable balance: 40 coins earned, no balance entry.
    fs::create_directories(data);
    Save("set " + Quote(data / "preferences.json") + " TotalCoin int 40");

    const RunResult r = Shell("XDG_PICTURES_DIR=" + Quote(dir / "pictures") + " '" + QUORREL_EXE +
                            "' --headless --size 540x960 --lang en --data-dir " + Quote(data) +
                            " --screenshot-dir " + Quote(dir / "shots") + " --ranking-url " +
                            server.BaseURL() + " --autoplay HokkaidoTohoku --script '" QUORREL_TEST_DATA
                            "/after_play.script'");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto printed = Printed(r.output);
    auto values = [&](const std::string& path) {
        std::vector<std::string> v;
        for (auto [it, end] = printed.equal_range(path); it != end; ++it) v.push_back(it->second);
        return v;
    };

    // The balance started at the old total (nothing of it lost), paid 10 for the second photo,
    // and took the clear's 5 coins on leaving, once; the total earned only grew by the clear.
    EXPECT_EQ(values("Canvas/SafeArea/Header/Coin/Text"), (std::vector<std::string>{"40", "30", "35"})) << r.output;
    EXPECT_EQ(Get("Coin", "int"), "35");
    EXPECT_EQ(Get("TotalCoin", "int"), "45");
    EXPECT_EQ(Save("list " + Quote(data / "preferences.json")).find("PendingCoin"), std::string::npos);

    // The totals on the title are the saved ones: one play of the stage's seven pieces.
    EXPECT_EQ(values("Canvas/Title/Plays/en/Value"), (std::vector<std::string>{Get("TotalPlay", "int")}));
    EXPECT_EQ(values("Canvas/Title/Pieces/en/Value"), (std::vector<std::string>{Get("TotalPiece", "int")}));
    EXPECT_EQ(Get("TotalPlay", "int"), "1");
    EXPECT_EQ(Get("TotalPiece", "int"), "7");

    // The records showed the totals before leaving: the clear's play and pieces, the coins earned
    // until then (the clear's come on leaving) and the album's completion.
    const std::string stats = "Canvas/Report/Scroll/Content/Stats/";
    EXPECT_EQ(values(stats + "Piece"), (std::vector<std::string>{Get("TotalPiece", "int")}));
    EXPECT_EQ(values(stats + "Play"), (std::vector<std::string>{Get("TotalPlay", "int")}));
    EXPECT_EQ(values(stats + "Coin"), (std::vector<std::string>{"40"}));
    EXPECT_EQ(values(stats + "Album"), (std::vector<std::string>{"40%"}));

    // The album showed two of its five photos, and the unlock set says photos 0 and 1.
    EXPECT_EQ(values("Canvas/Album/NumberBar/Number"), (std::vector<std::string>{"2/5 (40%)"})) << r.output;
    EXPECT_EQ(Get("AlbumUnlocked", "bytes"), "03");

    // The ranking opened on the result's stage, and closing the overlays came back to the result.
    EXPECT_EQ(values("Canvas/Ranking/Stage/Label"), (std::vector<std::string>{"Hokkaido & Tohoku"}));
    EXPECT_EQ(values("Canvas/Result/StageName"), (std::vector<std::string>{"Hokkaido & Tohoku"}));
    for (const char* shot : {"result.png", "share.png", "ranking.png", "album.png", "settings.png", "report.png"})
        EXPECT_TRUE(fs::exists(dir / "shots" / shot)) << shot;

    EXPECT_EQ(values("Canvas/Result/Succeeded"), (std::vector<std::string>{"Sent!"})) << r.output;

    // The picture went to the pictures folder, and the screen named that file.
    std::vector<fs::path> pictures;
    if (fs::exists(dir / "pictures"))
        for (const auto& e : fs::directory_iterator(dir / "pictures")) pictures.push_back(e.path());
    ASSERT_EQ(pictures.size(), 1u) << r.output;
    const auto saved = values("Canvas/Result/ShareSaved");
    ASSERT_EQ(saved.size(), 1u) << r.output;
    EXPECT_NE(saved[0].find(pictures[0].string()), std::string::npos) << saved[0];
}

}  // namespace
