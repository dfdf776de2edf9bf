/*
 * Exercises the process-wide state behind Application and Screen: directories, URL opening,
 * locale, pause notifications, platform facts and screen geometry. The state is static, so each
 * test starts from a reset and sets only what it needs. Some answers are derived from environment
 * variables when asked, which is why the tests change the environment through a helper that puts
 * the old values back. Directory and URL tests work in a temporary directory, and one of them runs
 * a real child process there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/utsname.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and restores them afterwards.
class ScopedEnv {
  public:
    // Saves the old value only on the first call for a name. Later calls in the same test
    // overwrite a value the test itself set, and saving that one would restore the wrong state.
    void Set(const char* name, std::optional<std::string> value) {
        if (saved_.end() == std::find_if(saved_.begin(), saved_.end(),
                                         [&](const auto& s) { return s.first == name; })) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        // An empty string and nullopt differ: the first leaves the variable present but empty, the
        // second removes it. The locale cases need both.
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // Runs when the test body ends, before TearDown. A variable that did not exist is removed
    // again rather than left empty.
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

  private:
    // One entry per name, in order of first change; nullopt marks a variable that was not set.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Resets on both sides of a test, so that neither an earlier test nor this one leaks overrides or
// listeners. Each test gets its own fixture object and temporary directory.
class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override { Application::ResetForTests(); }
    void TearDown() override { Application::ResetForTests(); }
    testing::TempDir temp_{"quorrel-app-test"};
    // Must stay below temp_: members are initialised in declaration order, and this one reads
    // temp_.
    const fs::path root_ = temp_.Path();
};

// The directories are asked for again after each change of the environment without a reset in
// between, so the paths may not be cached from the first call. Asking also creates the directory.
TEST_F(ApplicationTest, DirectoriesFollowXdgVariables) {
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", (root_ / "data").string());
    env.Set("XDG_CACHE_HOME", (root_ / "cache").string());
    EXPECT_EQ(Application::DataDirectory(), root_ / "data" / "com.velmora.quorrel");
    EXPECT_EQ(Application::CacheDirectory(), root_ / "cache" / "com.velmora.quorrel");
    EXPECT_TRUE(fs::is_directory(root_ / "data" / "com.velmora.quorrel"));
    EXPECT_TRUE(fs::is_directory(root_ / "cache" / "com.velmora.quorrel"));

    // Relative values are ignored, as the XDG rules ask; HOME then decides.
    env.Set("XDG_DATA_HOME", "relative/dir");
    // With the variable absent, the cache path falls back to .cache under HOME, while the data
    // path gets there through the ignored relative value.
    env.Set("XDG_CACHE_HOME", std::nullopt);
    env.Set("HOME", (root_ / "home").string());
    EXPECT_EQ(Application::DataDirectory(), root_ / "home" / ".local/share/com.velmora.quorrel");
    EXPECT_EQ(Application::CacheDirectory(), root_ / "home" / ".cache/com.velmora.quorrel");

    // The identifier is the last path component, so changing it moves the directory at the next
    // call.
    Application::SetIdentifier("com.example.other");
    EXPECT_EQ(Application::CacheDirectory().filename(), "com.example.other");
}

// An explicit directory is used as given, with no identifier appended, and missing parents such as
// "a" are created too.
TEST_F(ApplicationTest, SetDirectoriesOverrideAndAreCreated) {
    Application::SetDataDirectory(root_ / "a" / "b");
    Application::SetCacheDirectory(root_ / "c");
    EXPECT_EQ(Application::DataDirectory(), root_ / "a" / "b");
    EXPECT_TRUE(fs::is_directory(root_ / "a" / "b"));
    EXPECT_EQ(Application::CacheDirectory(), root_ / "c");
    Application::SetAssetDirectory(root_ / "assets");
    EXPECT_EQ(Application::AssetDirectory(), root_ / "assets");
}

// Recording is in force after a reset, so no handler is started here. The list keeps call order,
// and the refused "-x" leaves no entry.
TEST_F(ApplicationTest, OpenUrlIsRecordedInTests) {
    Application::OpenURL("https://example.invalid/a?b=1&c=2");
    Application::OpenURL("market://details?id=com.velmora.quorrel");
    Application::OpenURL("-x");  // refused in both modes
    EXPECT_EQ(Application::OpenedUrls(),
              (std::vector<std::string>{"https://example.invalid/a?b=1&c=2",
                                        "market://details?id=com.velmora.quorrel"}));
    Application::ClearOpenedUrls();
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

TEST_F(ApplicationTest, OpenUrlPassesTheUrlAsOneArgumentWithoutAShell) {
    // A stand-in xdg-open that writes its arguments, one per line, to a file.
    const fs::path bin = root_ / "bin";
    const fs::path out = root_ / "args.txt";
    fs::create_directories(bin);
    {
        // The script writes to a ".part" file and renames it, so once args.txt exists its contents
        // are complete. The inner block closes the stream before the script is run.
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << out.string()
               << ".part\nmv " << out.string() << ".part " << out.string() << "\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    ScopedEnv env;
    env.Set("PATH", bin.string() + ":/usr/bin:/bin");
    Application::SetRecordUrls(false);
    // A shell would split this at the space and semicolon, run touch and expand both id
    // substitutions. Passed as one argument, it comes out as one unchanged line.
    const std::string url =
        "https://x.invalid/?q=a b;touch " + (root_ / "pwned").string() + "&r=$(id)`id`";
    Application::OpenURL(url);
    Application::OpenURL("--help");  // would be an option of the handler: refused

    // The handler runs detached; wait for its output.
    for (int i = 0; i < 200 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The wait gives up after 200 steps of 25 ms, about 5 seconds. If no file appeared, contents
    // stays empty and the comparison below fails instead of hanging.
    std::ifstream in(out);
    std::stringstream contents;
    contents << in.rdbuf();
    EXPECT_EQ(contents.str(), url + "\n");
    EXPECT_FALSE(fs::exists(root_ / "pwned"));
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG, and an empty variable counts as unset.
// Codeset and modifier are cut: "de_DE@euro" gives "de_DE". "C" and "POSIX" give an empty locale
// and end the search, so LANG "en_US" is not reached in the fifth case.
TEST_F(ApplicationTest, DeviceLocaleFromTheEnvironment) {
    ScopedEnv env;
    struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* locale;
    } cases[] = {
        {"ja_JP.UTF-8", "de_DE", "fr_FR", "ja_JP"},
        {"", "de_DE@euro", "fr_FR", "de_DE"},
        {nullptr, nullptr, "pt_BR.UTF-8", "pt_BR"},
        {nullptr, nullptr, "C.UTF-8", ""},
        {"POSIX", nullptr, "en_US", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        auto opt = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
        env.Set("LC_ALL", opt(c.lcAll));
        env.Set("LC_MESSAGES", opt(c.lcMessages));
        env.Set("LANG", opt(c.lang));
        EXPECT_EQ(Application::DeviceLocale(), c.locale) << (c.lang ? c.lang : "-");
    }
    // An explicit locale is trimmed the same way and also feeds SystemLanguage.
    Application::SetDeviceLocale("ko_KR.UTF-8");
    EXPECT_EQ(Application::DeviceLocale(), "ko_KR");
    EXPECT_EQ(Application::SystemLanguage(), DeviceLanguage::Korean);
}

// Case does not matter, and both "_" and "-" separate the parts. For Chinese the region or script
// picks the variant; an unknown or empty language yields Unknown.
TEST_F(ApplicationTest, LanguageOfLocale) {
    struct {
        const char* locale;
        DeviceLanguage language;
    } cases[] = {
        {"ja_JP", DeviceLanguage::Japanese},
        {"en", DeviceLanguage::English},
        {"zh_CN", DeviceLanguage::ChineseSimplified},
        {"zh_SG", DeviceLanguage::ChineseSimplified},
        {"zh_TW", DeviceLanguage::ChineseTraditional},
        {"zh-Hant-HK", DeviceLanguage::ChineseTraditional},
        {"nb_NO", DeviceLanguage::Norwegian},
        {"sr_RS", DeviceLanguage::SerboCroatian},
        {"hi_IN", DeviceLanguage::Hindi},
        {"iw_IL", DeviceLanguage::Hebrew},
        {"PT_br", DeviceLanguage::Portuguese},
        {"tlh", DeviceLanguage::Unknown},
        {"", DeviceLanguage::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Application::LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST_F(ApplicationTest, PauseListenersHearEachChangeOnce) {
    std::vector<std::string> heard;
    // Declared before the first listener because that closure captures it by reference; it gets
    // its real id before any notification is sent.
    Application::ListenerId second = 0;
    const auto first = Application::AddPauseListener([&](bool paused) {
        heard.push_back(std::string("a") + (paused ? "1" : "0"));
        // Removing a later listener during the notification skips it.
        if (!paused) Application::RemovePauseListener(second);
    });
    second = Application::AddPauseListener(
        [&](bool paused) { heard.push_back(std::string("b") + (paused ? "1" : "0")); });
    Application::SetPaused(false);  // no change
    Application::SetPaused(true);
    Application::SetPaused(true);
    EXPECT_TRUE(Application::IsPaused());
    // The first listener records "a0" and removes the second, so no "b0" follows. With both gone,
    // the last SetPaused(true) is heard by nobody.
    Application::SetPaused(false);
    Application::RemovePauseListener(first);
    Application::SetPaused(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a0"}));
}

TEST_F(ApplicationTest, FactsAndRequests) {
    EXPECT_EQ(Application::Platform(), RuntimePlatform::Desktop);
    EXPECT_EQ(Application::PlatformName(), "Desktop");
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_TRUE(Application::IsMobilePlatform());
    EXPECT_EQ(Application::PlatformName(), "Android");
    EXPECT_EQ(Application::Identifier(), "com.velmora.quorrel");
    EXPECT_EQ(Application::ProductName(), "Quorrel");
    EXPECT_EQ(Application::CompanyName(), "Velmora");
    EXPECT_FALSE(Application::Version().empty());
    EXPECT_EQ(Application::TargetFrameRate(), -1);

    // The expected text is built from uname at run time, since it differs between machines.
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    EXPECT_EQ(Application::OperatingSystem(), std::string(u.sysname) + " " + u.release);
    Application::SetOperatingSystem("iOS 12.1");
    EXPECT_EQ(Application::OperatingSystem(), "iOS 12.1");

    EXPECT_FALSE(Application::QuitRequested());
    // Only raises a flag; the process goes on, and a reset clears the flag.
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    Application::ResetForTests();
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_EQ(Application::Platform(), RuntimePlatform::Desktop);
}

// Not part of the fixture, so it resets Screen itself at both ends.
TEST(ScreenTest, SafeAreaDefaultsToTheFullScreen) {
    Screen::ResetForTests();
    Screen::SetSize(1170, 2532);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1170, 2532));
    Screen::SetSafeArea(Rect(0, 102, 1170, 2289));
    // Resizing does not touch an explicit safe area; only nullopt drops it, after which the area
    // follows the current size, here 2532 by 1170.
    Screen::SetSize(2532, 1170);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 102, 1170, 2289));
    Screen::SetSafeArea(std::nullopt);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 2532, 1170));
    EXPECT_EQ(Screen::Dpi(), 160.0f);
    Screen::UpdateDpiFromDisplay();  // without a video subsystem the default stays
    EXPECT_EQ(Screen::Dpi(), 160.0f);
    Screen::ResetForTests();
}

}  // namespace
}  // namespace engine
