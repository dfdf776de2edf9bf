#include "game/persistence/atomic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
  protected:
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    engine::testing::TempDir temp{"atomic_file_test"};
    const fs::path& dir = temp.Path();
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
    const fs::path file = dir / "F";
    std::ofstream(file, std::ios::binary) << "an older and longer content";
    std::string error;
    const Bytes next = {'n', 'e', 'w'};
    ASSERT_TRUE(AtomicFile::Write(file, next, error)) << error;
    EXPECT_EQ(AtomicFile::Read(file, error), next);
    ASSERT_TRUE(AtomicFile::Write(file, Bytes{}, error)) << error;
    EXPECT_EQ(AtomicFile::Read(file, error), Bytes{});
    EXPECT_EQ(Names(), std::vector<std::string>{"F"});
}

TEST_F(AtomicFileTest, TemporariesOfKilledSavesDoNotPileUp) {
    // What killed saves leave: the fixed temporary half written, and the randomly named ones
    // of earlier versions. Files that merely look alike are not ours.
    const fs::path file = dir / "R.rnk";
    std::ofstream(dir / "R.rnk.tmp", std::ios::binary) << "half a save that was cut off here";
    for (const char* name :
         {"R.rnk.tmp-a1B2c3", "R.rnk.tmp-ZZZZZZ", "R.rnk.tmp-kept", "S.rnk.tmp-a1B2c3"})
        std::ofstream(dir / name) << "x";
    std::string error;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(AtomicFile::Write(file, Bytes{'o', 'k'}, error)) << error;
    EXPECT_EQ(AtomicFile::Read(file, error), (Bytes{'o', 'k'}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"R.rnk", "R.rnk.tmp-kept", "S.rnk.tmp-a1B2c3"}));
}

TEST_F(AtomicFileTest, AFailedReplaceKeepsTheOldOneAndRemovesTheTemporary) {
    // The temporary is written and synced, then the rename fails: nothing may change.
    const fs::path target = dir / "T";
    fs::create_directories(target / "inside");
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(target, Bytes{1, 2, 3}, error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(Names(), std::vector<std::string>{"T"});

    // Reading it is an error too, not an attempt to read a directory.
    error.clear();
    EXPECT_FALSE(AtomicFile::Read(target, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(AtomicFile::Read(dir / "missing", error));
    EXPECT_NE(error.find("could not find"), std::string::npos) << error;
}

}  // namespace
}  // namespace game
