// The built executable, run headless: a scripted tap on the demo button, read back from the
// screenshots it saves, and the errors that stop it before the first frame.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/ads_sdk.h"
#include "engine/platform/preference_store.h"
#include "engine/render/image.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

RunResult Quorrel(const std::string& args, const std::string& environment = {}) {
    const std::string command =
        environment + (environment.empty() ? "'" : " '") + QUORREL_EXE + "' " + args + " 2>&1";
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        r.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class AppRun : public ::testing::Test {
  protected:
    std::string Common() const {
        return "--headless --size 540x960 --data-dir '" + (dir / "data").string() +
               "' --screenshot-dir '" + (dir / "shots").string() + "'";
    }
    // The data of a device whose player answered the ad network's consent form on an earlier
    // start: scripted taps meet the game, not the form.
    void ConsentGiven() const {
        engine::PreferenceStore store(dir / "data" / engine::PreferenceStore::kFileName);
        store.SetInt(engine::ads::ConsentState::kAnswerKey, 1);
        ASSERT_TRUE(store.Flush());
    }
    engine::testing::TempDir temp{"quorrel-app-test"};
    const fs::path dir = temp.Path();
};

int Distance(engine::Rgba8 a, engine::Rgba8 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(AppRun, ScriptedTapTintsTheButtonAndCountsTheClick) {
    const RunResult r = Quorrel(Common() + " --asset-dir '" QUORREL_TEST_DATA "/demo_assets' --script '" QUORREL_TEST_DATA "/tap.script'");
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* name : {"before.png", "pressed.png", "after.png"})
        EXPECT_NE(r.output.find((dir / "shots" / name).string()), std::string::npos) << r.output;

    const engine::Image before = engine::Image::Load(dir / "shots/before.png");
    const engine::Image pressed = engine::Image::Load(dir / "shots/pressed.png");
    const engine::Image after = engine::Image::Load(dir / "shots/after.png");
    ASSERT_EQ(before.Width(), 540);
    ASSERT_EQ(before.Height(), 960);

    // The background fills the corners.
    const engine::Rgba8 background{0x2F, 0x6A, 0x86, 0xFF};
    EXPECT_LE(Distance(before.GetPixel(2, 2), background), 3);
    EXPECT_LE(Distance(before.GetPixel(537, 957), background), 3);

    // Above the button's label: normal tint, darker while pressed, back after the release.
    const engine::Rgba8 normal{0xF4, 0xA9, 0x3B, 0xFF};
    EXPECT_LE(Distance(before.GetPixel(270, 812), normal), 4);
    const engine::Rgba8 held = pressed.GetPixel(270, 812);
    EXPECT_GT(Distance(held, normal), 120)
        << int(held.r) << "," << int(held.g) << "," << int(held.b);
    EXPECT_LE(Distance(after.GetPixel(270, 812), normal), 4);

    // The counter line under the list changed with the click, and only after the release.
    auto changed = [](const engine::Image& a, const engine::Image& b) {
        int n = 0;
        for (int y = 740; y < 780; ++y)
            for (int x = 20; x < 520; ++x) n += Distance(a.GetPixel(x, y), b.GetPixel(x, y)) > 60;
        return n;
    };
    EXPECT_EQ(changed(before, pressed), 0);
    EXPECT_GT(changed(before, after), 200);
}

TEST_F(AppRun, BadInputStopsBeforeTheFirstFrame) {
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "broken/scene");
    std::ofstream(dir / "broken/scene/main.json")
        << R"({"nodes": [{"name": "Canvas", "components": [{"type": "Image", "Color": "red"}]}]})";
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"--script '" QUORREL_TEST_DATA "/bad.script'",
         "bad.script:3: expected 'drag X1 Y1 X2 Y2 FRAMES', got 4 arguments"},
        {"--script '" + (dir / "none.script").string() + "'", "cannot read the script"},
        {"--script '" + (dir / "empty").string() + "'", "it is a directory"},
        {"--asset-dir '" + (dir / "empty").string() + "'", "main.json"},
        {"--asset-dir '" + (dir / "broken").string() + "'",
         "main.json: /nodes/0/components/0/Color: "},
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"--size 540", "--size expects WIDTHxHEIGHT"},
        {"--frames 0", "--frames expects a whole number of at least 1"},
        {"--lang xx", "--lang: unknown language code 'xx'"},
        {"--ranking-url ftp://x/", "--ranking-url expects an http:// or https:// address"},
    };
    for (const Case& c : cases) {
        const RunResult r = Quorrel(Common() + " --frames 1 " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_FALSE(fs::exists(dir / "shots")) << c.args;
    }
}

TEST_F(AppRun, WithoutAnyFontTheMessageNamesTheFamilyAndTheNode) {
    struct Case {
        const char* name;
        const char* font;  // the Text's "Font" field, if any
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"family", R"(, "Font": "Serif")", 2,
         "/nodes/0/children/0/components/0/Font: cannot load font family \"Serif\": no font "
         "found"},
        {"default", "", 1, "no font found on this system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path assets = dir / c.name;
        fs::create_directories(assets / "scene");
        std::ofstream(assets / "scene/main.json")
            << R"({"nodes": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)"
            << R"({"name": "Title", "components": [{"type": "Text", "Text": "hi")" << c.font
            << "}]}]}]}";
        const RunResult r = Quorrel(Common() + " --frames 2 --asset-dir '" + assets.string() + "'",
                                    "FONTCONFIG_FILE='" QUORREL_TEST_DATA "/no_fonts.conf'");
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        if (c.status == 1) {
            EXPECT_NE(r.output.find("the Text on 'Canvas/Title'"), std::string::npos) << r.output;
        }
    }
}

// The game's components register themselves when its library loads: the executable must load
// it even though main.cpp calls nothing in it.
TEST_F(AppRun, SceneFilesCanUseTheGamesComponents) {
    fs::create_directories(dir / "game/scene");
    std::ofstream(dir / "game/scene/main.json")
        << R"({"nodes": [{"name": "Values", "components": [{"type": "BindingInt"}]}]})";
    const RunResult r =
        Quorrel(Common() + " --frames 1 --asset-dir '" + (dir / "game").string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
}

// The settings are kept through a restart: the second run shows the first run's choices.
TEST_F(AppRun, SettingsSurviveARestart) {
    ConsentGiven();
    const RunResult change = Quorrel(Common() + " --script '" QUORREL_TEST_DATA "/settings_change.script'");
    ASSERT_EQ(change.status, 0) << change.output;
    const RunResult look = Quorrel(Common() + " --script '" QUORREL_TEST_DATA "/settings_look.script'");
    ASSERT_EQ(look.status, 0) << look.output;
    const engine::Image before = engine::Image::Load(dir / "shots/before.png");
    const engine::Image after = engine::Image::Load(dir / "shots/after.png");

    const engine::Rgba8 on{0x5C, 0x8F, 0x4A, 0xFF}, off{0x9A, 0xA5, 0xAE, 0xFF};
    const engine::Rgba8 chosen{0x3C, 0x6F, 0xA8, 0xFF}, white{0xFF, 0xFF, 0xFF, 0xFF};
    struct Spot {
        const char* what;
        int x, y;
        engine::Rgba8 first, second;
    } spots[] = {
        {"sound switch", 440, 210, on, off},
        {"vibration switch, untouched", 440, 340, on, on},
        {"English", 317, 425, chosen, white},
        {"Japanese", 452, 425, white, chosen},
        {"volume bar, most of it", 420, 275, chosen, white},
    };
    for (const Spot& s : spots) {
        EXPECT_LE(Distance(before.GetPixel(s.x, s.y), s.first), 60) << s.what;
        EXPECT_LE(Distance(after.GetPixel(s.x, s.y), s.second), 60) << s.what;
    }
}

}  // namespace

namespace {

// A whole stage played from the title by made-up touches: the clear reaches the ranking file.
TEST_F(AppRun, AutoplayPlaysAStageToTheResultAndRecordsTheClear) {
    const RunResult list = Quorrel("--list-stages");
    ASSERT_EQ(list.status, 0) << list.output;
    EXPECT_NE(list.output.find("HokkaidoTohoku\n"), std::string::npos) << list.output;

    const RunResult r = Quorrel(Common() + " --autoplay HokkaidoTohoku");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("HokkaidoTohoku cleared"), std::string::npos) << r.output;
    for (const char* shot : {"title.png", "countdown.png", "pause.png", "finish.png"})
        EXPECT_TRUE(fs::exists(dir / "shots" / shot)) << shot;
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir / "data")) files += entry.is_regular_file();
    EXPECT_GE(files, 1u) << "the stage's ranking file";
    // A first start: the ad network's consent form came up and was answered with a tap.
    engine::PreferenceStore store(dir / "data" / engine::PreferenceStore::kFileName);
    EXPECT_EQ(store.GetInt(engine::ads::ConsentState::kAnswerKey, -1), 1);

    const RunResult unknown = Quorrel(Common() + " --autoplay Atlantis");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.output.find("no stage named 'Atlantis'"), std::string::npos) << unknown.output;
}

// The same play with the left mouse button, and at a quarter of the size: the menu's margins,
// the lift off the tray and the drops are all in canvas units, not pixels.
TEST_F(AppRun, AutoplayByMouseAndOnASmallScreen) {
    for (const char* args : {" --autoplay-mouse", " --size 270x480", " --size 270x480 --autoplay-mouse"}) {
        SCOPED_TRACE(args);
        fs::remove_all(dir / "data");
        const RunResult r = Quorrel(Common() + args + " --autoplay HokkaidoTohoku");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("HokkaidoTohoku cleared"), std::string::npos) << r.output;
    }
}

// Stages off the first screen of the list and on the other maps play too: the run swipes the
// list, and a study stage, which has nothing to place, ends back on the menu.
TEST_F(AppRun, AutoplayReachesStagesBelowTheFoldAndStudyStages) {
    struct Case {
        const char* stage;
        const char* ends;
    };
    const Case cases[] = {{"USNortheast", "USNortheast cleared"}, {"StudyJapan", "StudyJapan studied 3 pieces"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const RunResult r = Quorrel(Common() + " --autoplay " + c.stage);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.ends), std::string::npos) << r.output;
    }
}

}  // namespace
