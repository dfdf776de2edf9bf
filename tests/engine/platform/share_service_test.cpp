/*
 * Checks how sharing on the desktop finds the pictures folder, saves a copy of an image there and
 * puts the text on the clipboard. The folder depends on HOME and the XDG settings, so the fixture
 * points HOME at a temporary directory and clears the others, which keeps the real user's folders
 * out of it. The sharing test runs as one sequence, because its later steps rely on the files and
 * clipboard text left by the earlier ones.
 */
#include "engine/platform/share_service.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Clipboard;
using engine::DesktopShareService;

// Sets or clears an environment variable for the test's life.
class ScopedEnv {
  public:
    // The old value is copied before the change, since setenv may invalidate the pointer from
    // getenv. An empty old_ means that the variable was unset, which is different from being set
    // to an empty string.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name has to outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ShareServiceTest : public ::testing::Test {
  protected:
    // dir comes first because home uses its path. Destruction runs in reverse, so the environment
    // is restored before the directory goes.
    engine::testing::TempDir dir{"quorrel-share"};
    ScopedEnv home{"HOME", dir.Path().string()};
    ScopedEnv config{"XDG_CONFIG_HOME", std::nullopt};
    ScopedEnv pictures{"XDG_PICTURES_DIR", std::nullopt};
};

TEST_F(ShareServiceTest, PicturesFolderFollowsTheXdgUserDirs) {
    struct Case {
        const char* what;
        const char* line;  // of ~/.config/user-dirs.dirs, or none
        fs::path expected;
    };
    const Case cases[] = {
        {"no file", nullptr, dir.Path() / "Pictures"},
        {"under home", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", dir.Path() / "Bilder"},
        {"absolute", "XDG_PICTURES_DIR=\"/srv/pics\"", "/srv/pics"},
        {"relative is not allowed", "XDG_PICTURES_DIR=\"Pics\"", dir.Path() / "Pictures"},
        {"unquoted is not allowed", "XDG_PICTURES_DIR=$HOME/Pics", dir.Path() / "Pictures"},
    };
    for (const Case& c : cases) {
        // Clears the previous case's file, so that "no file" and the fallbacks are really tested.
        fs::remove_all(dir.Path() / ".config");
        if (c.line) {
            fs::create_directories(dir.Path() / ".config");
            std::ofstream(dir.Path() / ".config" / "user-dirs.dirs")
                << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                << c.line << "\n";
        }
        EXPECT_EQ(DesktopShareService::PicturesDirectory(), c.expected) << c.what;
    }
    // The last case's file is still there and led to Pictures, so the change to Shots comes from
    // the variable.
    ScopedEnv set{"XDG_PICTURES_DIR", (dir.Path() / "Shots").string()};
    EXPECT_EQ(DesktopShareService::PicturesDirectory(), dir.Path() / "Shots");
}

TEST_F(ShareServiceTest, SavesACopyUnderAFreeNameAndPutsTheTextOnTheClipboard) {
    fs::create_directories(dir.Path() / "cache");
    const fs::path png = dir.Path() / "cache" / "SS_20261224120000.png";
    std::ofstream(png, std::ios::binary) << "first";
    DesktopShareService service;
    // The test never creates Pictures itself. The empty URL adds nothing to the text, not even a
    // line break.
    auto first = service.Share("Cleared!\n", "", png);
    ASSERT_TRUE(first.shared);
    EXPECT_EQ(first.savedImage, dir.Path() / "Pictures" / "SS_20261224120000.png");
    EXPECT_EQ(Clipboard::Text(), "Cleared!\n");

    // A second picture of the same name never replaces the player's first one.
    std::ofstream(png, std::ios::binary) << "second";
    auto second = service.Share("Again", "https://example.invalid/app", png);
    // The number goes before the extension, so the copy remains a .png.
    EXPECT_EQ(second.savedImage, dir.Path() / "Pictures" / "SS_20261224120000 (2).png");
    EXPECT_EQ(Read(*first.savedImage), "first");
    EXPECT_EQ(Read(*second.savedImage), "second");
    EXPECT_EQ(Clipboard::Text(), "Again\nhttps://example.invalid/app");

    // A picture that is not there: nothing is shared, the clipboard keeps what it had.
    auto missing = service.Share("Lost", "", dir.Path() / "cache" / "none.png");
    EXPECT_FALSE(missing.shared);
    EXPECT_FALSE(missing.savedImage);
    EXPECT_EQ(Clipboard::Text(), "Again\nhttps://example.invalid/app");
}

}  // namespace
