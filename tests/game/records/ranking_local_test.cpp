#include "game/records/ranking_local_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using engine::DateTimeKind;
using engine::Log;
using LoadState = RankingLocalScript::LoadState;

const fs::path kData = QUORREL_TEST_DATA;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The file's identity on disk: every save writes a new file and renames it over the old one,
// so a save shows even when it writes the same bytes (the cipher is deterministic).
std::pair<dev_t, ino_t> FileIdentity(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {0, 0};
    return {info.st_dev, info.st_ino};
}

RankingData R(std::int32_t v0, std::int32_t v1, DateTime stamp) {
    return {v0, v1, 0, 0, DateTime::SpecifyKind(stamp, DateTimeKind::Utc)};
}

// The records of make_fixtures.py, best first.
std::vector<RankingData> EuropeRecords() {
    return {R(358765, 1235, DateTime(2024, 1, 2, 3, 4, 5)),
            R(350000, 10000, DateTime(2023, 12, 31, 23, 59, 59).AddTicks(9999999)),
            R(0, 400000, DateTime())};
}

class RankingLocalTest : public ::testing::Test {
  protected:
    fs::path FileOf(const std::string& stage) const {
        return dir / RankingLocalScript::HashText(stage + ".rnk");
    }
    std::vector<RankingData> Records(const RankingLocalScript& r) const {
        return {r.begin(), r.end()};
    }
    engine::testing::TempDir temp{"ranking_local_test"};
    const fs::path dir = temp.Path();
    engine::ScopedClock clock{DateTime(2025, 6, 1, 12, 0, 0, DateTimeKind::Utc)};
};

TEST_F(RankingLocalTest, ReadsTheFixtureFiles) {
    RankingLocalScript europe;
    EXPECT_FALSE(europe.Load(kData, "Europe.rnk", 10, true));
    EXPECT_EQ(europe.GetLoadState(), LoadState::Loaded);
    EXPECT_EQ(Records(europe), EuropeRecords());
    EXPECT_EQ(europe.Get(0).Timestamp.Kind(), DateTimeKind::Utc);

    RankingLocalScript japan;  // a stage name outside ASCII
    EXPECT_FALSE(japan.Load(kData, "\xe6\x97\xa5\xe6\x9c\xac.rnk", 10, true));
    EXPECT_EQ(Records(japan), (std::vector{R(359999, 1, DateTime(2024, 2, 29, 12, 0, 0))}));
}

TEST_F(RankingLocalTest, WritesExactlyTheFixtureBytes) {
    RankingLocalScript ranking;
    EXPECT_TRUE(ranking.Load(dir, "Europe.rnk", 10, true));  // no file yet; saving still works
    // Inserted out of order, each at its own time; the file holds them best first.
    const auto expected = EuropeRecords();
    for (int i : {2, 0, 1}) {
        clock.Set(expected[i].Timestamp);
        const bool stamped = expected[i].Timestamp.Ticks() != 0;
        ranking.Insert(expected[i].v0, expected[i].v1, 0, 0, stamped, true);
    }
    EXPECT_EQ(ReadAll(FileOf("Europe")),
              ReadAll(kData / RankingLocalScript::HashText("Europe.rnk")));
    EXPECT_EQ(RankingLocalScript::ToText(ranking.Data()), ReadAll(kData / "Europe.txt"));

    // An empty list is one block of padding, and reads back as Failed with no records.
    RankingLocalScript empty;
    empty.Load(dir, "Empty.rnk", 10, true);
    empty.ClearAllData();
    EXPECT_EQ(ReadAll(FileOf("Empty")), ReadAll(kData / RankingLocalScript::HashText("Empty.rnk")));
    Log::Capture log;
    EXPECT_TRUE(empty.Load(dir, "Empty.rnk", 10, true));
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RankingLocalTest, InsertKeepsTheBestTenAndReportsTheRank) {
    RankingLocalScript ranking;
    ranking.Load(dir, "Stage.rnk", 10, true);
    EXPECT_EQ(ranking.LatestInsertedRank(), -1);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ranking.Insert(1000 + i * 10, i, 0, 0, true, true), 0);
        clock.Advance(engine::TimeSpan::FromSeconds(1));
    }
    EXPECT_EQ(ranking.Count(), 10);
    const std::string saved = ReadAll(FileOf("Stage"));
    const auto savedFile = FileIdentity(FileOf("Stage"));

    // An eleventh record worse than all: not kept, file unchanged, but remembered.
    clock.Advance(engine::TimeSpan::FromSeconds(1));
    EXPECT_EQ(ranking.Insert(999, 77, 1, 2, true, true), -1);
    EXPECT_EQ(ranking.LatestInsertedRank(), -1);
    EXPECT_EQ(ranking.LatestInsertedData(), (RankingData{999, 77, 1, 2, engine::Clock::UtcNow()}));
    EXPECT_EQ(ranking.Count(), 10);
    EXPECT_EQ(ReadAll(FileOf("Stage")), saved);
    EXPECT_EQ(FileIdentity(FileOf("Stage")), savedFile) << "not saved again";

    // A tie goes after the stored record; a tie at the cut drops the newcomer.
    EXPECT_EQ(ranking.Insert(1050, 5, 0, 0, false, false), 5);
    EXPECT_EQ(ranking.Get(4).v1, 5);
    EXPECT_EQ(ranking.Get(5).Timestamp, DateTime(0, DateTimeKind::Utc));
    EXPECT_EQ(ranking.Insert(1010, 0, 0, 0, true, false), -1);
    EXPECT_EQ(ranking.Get(9).v0, 1010);
    EXPECT_EQ(ranking.Get(-1), RankingData{});
    EXPECT_EQ(ranking.Get(ranking.Count()), RankingData{});
    EXPECT_EQ(ReadAll(FileOf("Stage")), saved);  // no autosave asked
    EXPECT_EQ(FileIdentity(FileOf("Stage")), savedFile);

    RankingLocalScript reloaded;
    EXPECT_FALSE(reloaded.Load(dir, "Stage.rnk", 10, true));
    EXPECT_EQ(reloaded.Get(0).v0, 1090);
    EXPECT_EQ(reloaded.Get(9).v0, 1000);

    // A smaller maximum trims on load.
    reloaded.Load(dir, "Stage.rnk", 3, true);
    EXPECT_EQ(reloaded.Count(), 3);
}

TEST_F(RankingLocalTest, SetResortsEvenWithoutARecordAndSaveNeedsALoad) {
    RankingLocalScript ranking;
    ranking.Save();  // never loaded: nothing is written
    EXPECT_TRUE(fs::is_empty(dir));
    ranking.Load(dir, "S.rnk", 10, true);
    ranking.Insert(10, 0, 0, 0, true, false);
    ranking.Insert(20, 0, 0, 0, true, false);
    const auto stamp = ranking.Get(1).Timestamp;
    ranking.Set(1, 30, 1, 2, 3);
    EXPECT_EQ(ranking.Get(0), (RankingData{30, 1, 2, 3, stamp}));
    ranking.Set(7, 99, 0, 0, 0);  // no record at 7: only the sort
    EXPECT_EQ(ranking.Count(), 2);
}

TEST_F(RankingLocalTest, DamagedFilesNeverThrowAndKeepWhatIsReadable) {
    struct Case {
        const char* stage;
        LoadState state;
        std::vector<std::int32_t> scores;
        std::size_t logLines;
    } cases[] = {
        {"Missing", LoadState::Failed, {}, 1},
        {"Truncated", LoadState::Failed, {}, 1},   // not whole blocks
        {"BadPadding", LoadState::Failed, {}, 1},  // last byte no padding
        {"NoValid", LoadState::Failed, {}, 0},     // decrypts, but no record
        {"Empty", LoadState::Failed, {}, 0},
        // Skips malformed lines; the tick count past the last instant is reported.
        {"Garbage", LoadState::Failed, {300000, 250000, 200000, 100000}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        RankingLocalScript ranking;
        Log::Capture log;
        EXPECT_TRUE(ranking.Load(kData, std::string(c.stage) + ".rnk", 10, true));
        EXPECT_EQ(ranking.GetLoadState(), c.state);
        std::vector<std::int32_t> scores;
        for (const auto& r : ranking) scores.push_back(r.v0);
        EXPECT_EQ(scores, c.scores);
        EXPECT_EQ(log.Lines().size(), c.logLines);
    }

    RankingLocalScript garbage;
    garbage.Load(kData, "Garbage.rnk", 10, true);
    EXPECT_EQ(garbage.Get(2), R(200000, -5, DateTime(2024, 3, 2, 0, 0, 0)));
    EXPECT_EQ(garbage.Get(3), R(100000, 26000, DateTime(2024, 3, 3, 0, 0, 0)));  // top bits cleared

    Log::Capture log;
    RankingLocalScript missing;
    missing.Load(dir, "Nowhere.rnk", 10, true);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].second,
              "game::RankingLocalScript.Load:" + RankingLocalScript::HashText("Nowhere.rnk") +
                  "(Nowhere.rnk) not found.");
    // A failed load still saves once a record makes the list.
    missing.Insert(5, 0, 0, 0, true, true);
    RankingLocalScript reread;
    EXPECT_FALSE(reread.Load(dir, "Nowhere.rnk", 10, true));
}

TEST_F(RankingLocalTest, PlainVariantUsesTheNameAndTheBareText) {
    std::ofstream(dir / "plain.rnk", std::ios::binary) << "5\t6\t7\t8\t9\r\n3\t0\t0\t0\t0\n";
    RankingLocalScript ranking;
    EXPECT_FALSE(ranking.Load(dir, "plain.rnk", 10, false));
    EXPECT_EQ(ranking.Get(0), (RankingData{5, 6, 7, 8, DateTime(9, DateTimeKind::Utc)}));
    ranking.Save();
    EXPECT_EQ(ReadAll(dir / "plain.rnk"), "5\t6\t7\t8\t9\n3\t0\t0\t0\t0\n");
}

TEST_F(RankingLocalTest, WriteFailuresAreLoggedAndMemoryStays) {
    RankingLocalScript ranking;
    ranking.Load(dir / "gone", "S.rnk", 10, true);
    Log::Capture log;
    EXPECT_EQ(ranking.Insert(1, 0, 0, 0, true, true), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(ranking.Count(), 1);
}

TEST(RankingConversionTest, ScoresAndTimes) {
    struct Case {
        float time;
        std::int32_t score;
    } cases[] = {
        {0.0f, 360000}, {12.34f, 358766}, {83.456f, 351655}, {3599.99f, 1},
        {3600.0f, 0},   {3600.01f, 0},    {7200.0f, 0},      {NAN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RankingLocalScript::TimeToScore(c.time, 3600), c.score) << c.time;
    // Far below zero the hundredths saturate instead of wrapping around.
    EXPECT_EQ(RankingLocalScript::TimeToScore(-1e30f, 3600), 2147483647);

    EXPECT_FLOAT_EQ(RankingLocalScript::ScoreToTime(358766, 3600), 12.34f);
    EXPECT_EQ(RankingLocalScript::ScoreToTime(0, 3600), 3600.0f);
    EXPECT_EQ(RankingLocalScript::ScoreToString(0), "59'59\"99");
    EXPECT_EQ(RankingLocalScript::ScoreToString(358766), "00'12\"34");
}

TEST(RankingConversionTest, TimeText) {
    struct Case {
        float time;
        const char* text;
    } cases[] = {
        {0.0f, "00'00\"00"},
        {0.5f, "00'00\"50"},
        {83.456f, "01'23\"45"},
        {59.999f, "00'59\"99"},
        {59.9996f, "01'00\"00"},
        {600.0f, "10'00\"00"},
        {3599.99f, "59'59\"99"},
        {3600.0f, "59'59\"99"},
        {1e9f, "59'59\"99"},
        {NAN, "59'59\"99"},
        {INFINITY, "59'59\"99"},
        // The float just below the cap rounds to a whole hour: still the cap, not "00'00\"00".
        {std::nextafter(3600.0f, 0.0f), "59'59\"99"},
        {-1.5f, "00'-01\"-50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RankingLocalScript::TimeToString(c.time), c.text) << c.time;
}

TEST(RankingConversionTest, FrameBasedScores) {
    // In single precision 1 / (1/60) is 59.999996, so whole seconds truncate one frame short.
    EXPECT_EQ(RankingLocalScript::TimeToFrame(1.0f), 59);
    EXPECT_EQ(RankingLocalScript::TimeToFrame(0.5f), 29);
    EXPECT_EQ(RankingLocalScript::TimeToFrame(1.01f), 60);
    EXPECT_EQ(RankingLocalScript::FrameToScoreOld(60, 216000), 215940);
    EXPECT_EQ(RankingLocalScript::FrameToScoreOld(216001, 216000), 0);
    EXPECT_EQ(RankingLocalScript::FrameToScoreOld(-1, 216000), 0);
    EXPECT_EQ(RankingLocalScript::TimeToScoreOld(2.0f, 216000), 215881);
    EXPECT_FLOAT_EQ(RankingLocalScript::ScoreOldToTime(215880, 216000), 2.005f);
    EXPECT_EQ(RankingLocalScript::ScoreOldToString(215880, 216000), "00'02\"00");
}

}  // namespace
}  // namespace game
