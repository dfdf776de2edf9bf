// The ranking client against the real ranking server on loopback.

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "engine/platform/preference_store.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "game/records/ranking_velmora.h"
#include "game/records/web_request.h"
#include "tests/game/records/client_loop.h"
#include "tests/support/local_ranking_server.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

using game::testing::RunFramesUntil;

// Fixture that joins the static client to a server of its own for each test. Store, base URL,
// identifier and cached lists are set through static calls and would outlive a test, so SetUp sets
// each of them and TearDown puts them back.
class RankingClientServerTest : public ::testing::Test {
  protected:
    RankingClientServerTest() : dir_("ranking-client"), server_(dir_.Path()) {}

    void SetUp() override {
        // The store has to be in place before Initialize, because the player's identifier is kept
        // in it under "RankingUid".
        EncryptPlayerPrefs::SetStore(&store_);
        WebRequest::ClearCache(std::nullopt);
        RankingVelmora::SetBaseURL(server_.BaseURL());
        RankingVelmora::Initialize(42);
    }
    void TearDown() override {
        WebRequest::ClearCache(std::nullopt);
        RankingVelmora::ResetForTests();
        RankingVelmora::SetBaseURL(std::string(RankingVelmora::DefaultBaseURL));
        // store_ is a member and dies after TearDown, so the static pointer to it is dropped here.
        EncryptPlayerPrefs::SetStore(nullptr);
    }

    // Sends one entry and runs frames until the callback has answered. The optional tells "no
    // answer yet" from "answered false"; a timeout also returns false, but records a test failure
    // as well.
    bool Send(std::int32_t stage, std::int32_t v0, std::int32_t v1, bool noWeekly = false) {
        std::optional<bool> ok;
        RankingVelmora::SendScore(stage, v0, v1, 0, 0, noWeekly, [&](bool r) { ok = r; });
        EXPECT_TRUE(RunFramesUntil(loop_, [&] { return ok.has_value(); }));
        return ok.value_or(false);
    }
    // Runs one list request to its end; the tests pass -1 as start for the page around the player.
    // An empty optional is a valid answer (the transfer failed), so a separate flag marks
    // completion.
    std::optional<WR> Fetch(bool weekly, std::int32_t stage, std::int32_t start,
                            std::int32_t num = 100) {
        bool done = false;
        std::optional<WR> list;
        RankingVelmora::Request(weekly, stage, start, num, [&](const std::optional<WR>& wr) {
            done = true;
            list = wr;
        });
        EXPECT_TRUE(RunFramesUntil(loop_, [&] { return done; }));
        return list;
    }
    // Another player: a fresh identifier and name.
    void BecomeAnotherPlayer(const std::string& name) {
        EncryptPlayerPrefs::DeleteKey("RankingUid");
        RankingVelmora::Initialize(42);
        RankingVelmora::SetName(name);
    }

    // Order matters: server_ is built from dir_'s path, and reverse destruction ends the server
    // before its directory goes.
    engine::testing::TempDir dir_;
    rankserver::testing::LocalRankingServer server_;
    engine::PreferenceStore store_;
    rx::testing::FrameLoop loop_;
};

TEST_F(RankingClientServerTest, SentEntriesAppearInBothListsInRankOrder) {
    // Percent sign, tab and comma could each upset a query string or a tab-separated row. Only the
    // tab changes on the way: it comes back as a space.
    RankingVelmora::SetName("Ada 100%\tof,it");
    ASSERT_TRUE(Send(7, 350000, 10000));
    BecomeAnotherPlayer("Ben");
    ASSERT_TRUE(Send(7, 355000, 5000));
    ASSERT_TRUE(Send(7, 340000, 20000)) << "a worse entry is answered but not kept";
    BecomeAnotherPlayer("Cy");
    // Cy joins the all-time list alone, which is why the loop below expects 2 weekly rows and 3
    // all-time rows. Cy is also the last identity, so the own-row mark can appear only in the
    // all-time list.
    ASSERT_TRUE(Send(7, 300000, 60000, /*noWeekly=*/true));

    for (bool weekly : {true, false}) {
        const auto list = Fetch(weekly, 7, 0);
        ASSERT_TRUE(list && list->Header) << weekly;
        EXPECT_EQ(list->Header->Type, weekly ? 0 : 1);
        EXPECT_EQ(list->Header->Begin, 0);
        ASSERT_EQ(list->Header->Length, weekly ? 2 : 3);
        ASSERT_EQ(list->Data.size(), weekly ? 2u : 3u);
        EXPECT_EQ(list->Data[0].Name, "Ben");
        EXPECT_EQ(list->Data[0].V0, 355000);
        EXPECT_EQ(list->Data[0].V1, 5000);
        EXPECT_EQ(list->Data[1].Name, "Ada 100% of,it") << "names are data, sent folded";
        EXPECT_EQ(list->Data[1].Type, 0);
        if (!weekly) {
            EXPECT_EQ(list->Data[2].Type, 1) << "the asking player's own row";
        }
        if (weekly) {
            EXPECT_GT(list->Header->Date, 0);
            // Unix time 0 was a Thursday, so the first Monday began 4 * 86400 = 345600 seconds
            // later, and Mondays follow every 604800 seconds from there.
            EXPECT_EQ((list->Header->Date - 4 * 86400) % (7 * 86400), 0) << "a Monday, 00:00 UTC";
        } else {
            EXPECT_EQ(list->Header->Date, 0);
        }
    }
}

TEST_F(RankingClientServerTest, AroundMeStartsHalfAPageAboveThePlayer) {
    RankingVelmora::SetName("Me");
    ASSERT_TRUE(Send(3, 100, 0));
    // Kept so that the test can become this player again after others have taken over the stored
    // identifier.
    const std::string me = RankingVelmora::Uid()->Value();
    for (int i = 0; i < 12; ++i) {
        BecomeAnotherPlayer("P" + std::to_string(i));
        ASSERT_TRUE(Send(3, 1000 + i, 0));
    }
    const auto top = Fetch(false, 3, 0, 5);
    ASSERT_TRUE(top && top->Header);
    EXPECT_EQ(top->Header->Begin, 0);
    EXPECT_EQ(top->Data.size(), 5u);
    EXPECT_EQ(top->Data[0].Name, "P11");

    BecomeAnotherPlayer("Q");  // no entry yet: around-me answers from the top
    const auto none = Fetch(true, 3, -1, 4);
    ASSERT_TRUE(none && none->Header);
    EXPECT_EQ(none->Header->Begin, 0);
    for (const WRData& row : none->Data) EXPECT_EQ(row.Type, 0);

    ASSERT_TRUE(Send(3, 1005, 0));  // ties with P5: the earlier entry ranks first
    // The same request was made before the send, so this also needs the send to have dropped the
    // stage's cached lists: the earlier answer began at 0.
    const auto around = Fetch(true, 3, -1, 4);
    ASSERT_TRUE(around && around->Header);
    // 0-based ranks: P11..P6 0..5, P5 6, Q 7; begin = 7 - 4 / 2.
    EXPECT_EQ(around->Header->Begin, 5);
    ASSERT_EQ(around->Data.size(), 4u);
    EXPECT_EQ(around->Data[1].Name, "P5");
    EXPECT_EQ(around->Data[1].Type, 0);
    EXPECT_EQ(around->Data[2].Type, 1);
    EXPECT_EQ(around->Data[2].Name, "Q");

    // The last player: the page ends with them.
    EncryptPlayerPrefs::SetString("RankingUid", me);
    RankingVelmora::Initialize(42);
    const auto last = Fetch(false, 3, -1, 4);
    ASSERT_TRUE(last && last->Header);
    // 14 players are stored: twelve P's, Q and Me. Me has 0-based rank 13, so the page begins at
    // 13 - 4 / 2 = 11 and holds ranks 11 to 13, three rows instead of four.
    EXPECT_EQ(last->Header->Begin, 11);
    EXPECT_EQ(last->Header->Length, 3);
    ASSERT_EQ(last->Data.size(), 3u);
    EXPECT_EQ(last->Data[2].Name, "Me");
    EXPECT_EQ(last->Data[2].Type, 1);
}

TEST_F(RankingClientServerTest, SendClearsTheStagesCachedLists) {
    ASSERT_TRUE(Send(7, 1000, 0));
    ASSERT_TRUE(Fetch(true, 7, 0));
    ASSERT_TRUE(Fetch(false, 7, 0));
    ASSERT_TRUE(Fetch(false, 8, 0));
    // One entry per list fetched: weekly and all-time for stage 7, all-time for stage 8.
    ASSERT_EQ(WebRequest::CacheList().size(), 3u);
    ASSERT_TRUE(Send(7, 2000, 0));
    ASSERT_EQ(WebRequest::CacheList().size(), 1u) << "only stage 8's list stays";
    const auto week = Fetch(true, 7, 0);
    ASSERT_TRUE(week && week->Data.size() == 1);
    EXPECT_EQ(week->Data[0].V0, 2000) << "fetched afresh within the cache lifetime";
}

TEST_F(RankingClientServerTest, RefusedSendsReportFalseAndStoreNothing) {
    // An entry the server refuses (a value out of range) is a failed send.
    EXPECT_FALSE(Send(7, -5, 0));
    const auto list = Fetch(false, 7, 0);
    // A stage without entries still answers with a header, unlike the malformed bodies in the next
    // test.
    ASSERT_TRUE(list && list->Header);
    EXPECT_TRUE(list->Data.empty());
}

TEST_F(RankingClientServerTest, MalformedBodiesGiveAListWithoutHeader) {
    httplib::Server junk;
    // An idle kept-alive connection can hold a server thread until this timeout ends, which would
    // delay the join below.
    junk.set_keep_alive_timeout(1);
    junk.Get("/r/get_all.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>maintenance</html>\n0\t1\t2\t3\t4\tX\n", "text/html");
    });
    junk.Get("/r/get_week.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("", "text/plain");
    });
    junk.Get("/r/send_week.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("", "text/plain");  // any body counts as an answer
    });
    // Binding first makes the port known before the blocking listen call moves to its own thread.
    // The wait after it ensures that requests, and the later stop, meet a running server.
    const int port = junk.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { junk.listen_after_bind(); });
    while (!junk.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    RankingVelmora::SetBaseURL("http://127.0.0.1:" + std::to_string(port));

    const auto all = Fetch(false, 7, 0);
    ASSERT_TRUE(all);
    EXPECT_FALSE(all->Header);
    EXPECT_EQ(all->Data.size(), 1u) << "rows are parsed whatever the first line";
    const auto week = Fetch(true, 7, 0);
    // An empty body is still an answer: the list exists, without header or rows. Only a failed
    // transfer gives no list at all.
    ASSERT_TRUE(week);
    EXPECT_FALSE(week->Header);
    EXPECT_TRUE(week->Data.empty());
    EXPECT_TRUE(Send(7, 1, 0));
    // Stop comes before join, since the thread's listen call returns only once the server is
    // stopped.
    junk.stop();
    thread.join();
}

TEST_F(RankingClientServerTest, UnreachableServiceFailsQuietly) {
    // One second stays well under the 10 seconds RunFramesUntil allows, so the client's own
    // failure arrives before the helper gives up. The setting is static, hence the reset to 30 at
    // the end.
    WebRequest::SetDefaultRequestTimeoutSec(1);
    RankingVelmora::SetBaseURL("http://127.0.0.1:1/");
    EXPECT_FALSE(Send(7, 1, 0));
    EXPECT_FALSE(Fetch(true, 7, 0));
    WebRequest::SetDefaultRequestTimeoutSec(30);
}

}  // namespace
}  // namespace game
