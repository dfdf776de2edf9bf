// The built executable on a device whose player has coins enough for the interstitial after a
// clear: autoplay closes it with a tap, as a player would, and reaches the result.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/ads_sdk.h"
#include "engine/platform/preference_store.h"
#include "game/persistence/encrypt_player_prefs.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Quorrel(const std::string& args, int& status) {
    std::string output;
    FILE* pipe = popen(("'" QUORREL_EXE "' " + args + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

TEST(AdsRun, TheInterstitialAfterAClearIsClosedByATapAndTheResultFollows) {
    engine::testing::TempDir temp{"quorrel-ads-run"};
    const fs::path data = temp.Path() / "data";
    {
        // An earlier start answered the consent form and earned 20 coins.
        engine::PreferenceStore store(data / engine::PreferenceStore::kFileName);
        store.SetInt(engine::ads::ConsentState::kAnswerKey, 1);
        game::EncryptPlayerPrefs::SetStore(&store);
        game::EncryptPlayerPrefs::Set<int>("TotalCoin", 20, true);
        game::EncryptPlayerPrefs::SetStore(nullptr);
        ASSERT_TRUE(store.Flush());
    }
    int status = -1;
    const std::string out = Quorrel("--headless --size 540x960 --data-dir '" + data.string() + "' --screenshot-dir '" +
                                    (temp.Path() / "shots").string() + "' --autoplay HokkaidoTohoku",
                                status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("autoplay: closes an interstitial"), std::string::npos) << out;
    EXPECT_NE(out.find("HokkaidoTohoku cleared"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(temp.Path() / "shots/result.png"));
}

}  // namespace
