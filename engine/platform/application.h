#pragma once
// Facts about the running application and its host, and the few requests it makes of the
// host (open a link, quit). Plain static state, set up by the executable and the backends;
// tests set what they need and call ResetForTests.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/device_language.h"

namespace engine {

enum class RuntimePlatform { Desktop = 0, Android = 1, IPhone = 2 };

class Application {
  public:
    // The platform the game behaves as. The desktop build can act as a phone for testing.
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool IsMobilePlatform();
    static std::string_view PlatformName();  // "Desktop", "Android", "IPhone"

    static bool IsDebugBuild();
    static void SetDebugBuild(bool debug);

    // "com.velmora.quorrel" unless set.
    static const std::string& Identifier();
    static void SetIdentifier(std::string identifier);
    static const std::string& Version();  // the project's version, "0.1.0"
    static const std::string& EngineVersion();
    static const std::string& ProductName();  // "Quorrel"
    static const std::string& CompanyName();  // "Velmora"

    // Where the game keeps its files. Unless set, $XDG_DATA_HOME or ~/.local/share, and
    // $XDG_CACHE_HOME or ~/.cache, each with a folder named by the identifier. The directory
    // is created when first asked for; a failure to create it is logged, not thrown.
    static std::filesystem::path DataDirectory();
    static void SetDataDirectory(std::filesystem::path directory);
    static std::filesystem::path CacheDirectory();
    // $HOME, else the account's home directory.
    static std::filesystem::path HomeDirectory();
    static void SetCacheDirectory(std::filesystem::path directory);
    // Read-only assets; set by the executable ("assets" in the working directory otherwise).
    static const std::filesystem::path& AssetDirectory();
    static void SetAssetDirectory(std::filesystem::path directory);

    // Opens a link with the desktop's handler (xdg-open, started directly, never through a
    // shell). Nothing comes back; failures are logged. While recording, links are only
    // collected, for tests and scripted runs.
    static void OpenURL(std::string_view url);
    static void SetRecordUrls(bool record);
    static const std::vector<std::string>& OpenedUrls();
    static void ClearOpenedUrls();

    // A request to end the program; the frame loop reads it.
    static void Quit();
    static bool QuitRequested();

    // The host's system description, "Linux 6.1.0-18-amd64"; settable for tests ("iOS 12.1").
    static const std::string& OperatingSystem();
    static void SetOperatingSystem(std::optional<std::string> description);

    // The device's locale from LC_ALL, LC_MESSAGES or LANG (the first one set), without
    // encoding or modifier: "ja_JP"; "" when none is set or it is C/POSIX. Settable for tests.
    static std::string DeviceLocale();
    static void SetDeviceLocale(std::optional<std::string> locale);
    static engine::DeviceLanguage SystemLanguage();
    static engine::DeviceLanguage LanguageOfLocale(std::string_view locale);

    // Frames per second the loop aims at; -1 leaves the platform's default.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // The frame loop reports going to the background (true) and coming back (false);
    // listeners hear each change once, in the order they were added.
    using PauseListener = std::function<void(bool paused)>;
    using ListenerId = uint64_t;
    static void SetPaused(bool paused);
    static bool IsPaused();
    static ListenerId AddPauseListener(PauseListener listener);
    static void RemovePauseListener(ListenerId id);

    // Back to the defaults, with links recorded instead of opened and the default preference
    // store forgotten (so it binds to the data directory set next).
    static void ResetForTests();
};

}  // namespace engine
