/*
 * Keeps one process-wide record of facts about the host and the running game and answers queries
 * from it. Values that were not set are derived from environment variables, the account entry or
 * uname when asked for, and the data and cache getters also create the directory they return.
 * Links go to a detached xdg-open process, or into a list while recording is on. Pause changes are
 * passed on to registered listeners. The record has no lock, so callers must keep their access to
 * one thread or synchronise it themselves.
 */
#include "engine/platform/application.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/platform/culture.h"
#include "engine/platform/preference_store.h"

#ifndef QUORREL_VERSION
#define QUORREL_VERSION "0.1.0"
#endif

namespace engine {

namespace {

constexpr const char* kDefaultIdentifier = "com.velmora.quorrel";

// A std::function cannot be compared with another, so removal goes by the id stored beside it.
struct Listener {
    Application::ListenerId id;
    Application::PauseListener callback;
};

// Each default lives in a member initialiser, so assigning a fresh AppState is enough to restore
// them all.
struct AppState {
    RuntimePlatform platform = RuntimePlatform::Desktop;
#ifdef NDEBUG
    bool debugBuild = false;
#else
    bool debugBuild = true;
#endif
    std::string identifier = kDefaultIdentifier;
    std::filesystem::path dataDirectory;   // empty: derived from the environment
    std::filesystem::path cacheDirectory;  // empty: derived from the environment
    // The last path created successfully. A new identifier or override no longer matches it, which
    // makes Ensure create the new directory.
    std::filesystem::path dataDirectoryCreated;
    std::filesystem::path cacheDirectoryCreated;
    std::filesystem::path assetDirectory = "assets";
    bool recordUrls = false;
    std::vector<std::string> openedUrls;
    bool quitRequested = false;
    std::optional<std::string> operatingSystem;  // empty: from uname
    std::optional<std::string> deviceLocale;     // empty: from the environment
    int targetFrameRate = -1;
    bool paused = false;
    Application::ListenerId nextListenerId = 1;
    std::vector<Listener> listeners;
};

// Constructed on first use, so static initialisers in other source files can already call the
// setters.
AppState& State() {
    static AppState state;
    return state;
}

// Unset and empty variables both come back as "", and the callers treat the two alike.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::filesystem::path HomeDirectory() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    // getpwuid returns null for a uid without an account entry. Its result sits in static storage,
    // so the path is copied out at once.
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return pw->pw_dir;
    // Last resort for a process with neither HOME nor an account entry. This call throws if there
    // is no usable temporary directory.
    return std::filesystem::temp_directory_path();
}

// The XDG base directory, ignoring a relative value as the XDG rules ask.
std::filesystem::path XdgBase(const char* variable, const char* fallbackUnderHome) {
    std::filesystem::path value = Env(variable);
    // With XDG_DATA_HOME set to "data" the value is relative, so the result is the fallback below
    // the home directory, as if the variable were unset.
    if (!value.empty() && value.is_absolute()) return value;
    return HomeDirectory() / fallbackUnderHome;
}

// Creates the directory the first time it is handed out.
std::filesystem::path Ensure(const std::filesystem::path& directory,
                             std::filesystem::path& created) {
    if (created == directory) return directory;
    std::error_code error;
    // Makes missing parents too, and a directory that already exists is not an error.
    std::filesystem::create_directories(directory, error);
    if (error) {
        Log::Error("Could not create the directory " + directory.string() + ": " + error.message());
    } else {
        // Remembered only on success, so after a failure the next call tries again. The path is
        // returned in both cases.
        created = directory;
    }
    return directory;
}

std::string Uname() {
    utsname u{};
    if (uname(&u) != 0) return "Unknown";
    return std::string(u.sysname) + " " + u.release;
}

// Starts the handler detached: the intermediate child exits at once and is reaped here, so
// no zombie stays behind and the game never waits for the browser.
void Launch(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        Log::Error(std::string("OpenURL: fork failed: ") + std::strerror(errno));
        return;
    }
    if (child == 0) {
        // A new session detaches the handler from the game's terminal, so Ctrl-C there does not
        // reach it.
        setsid();
        const pid_t grandchild = fork();
        // Once this child has gone, the grandchild is adopted and later reaped by the system.
        // _exit skips the exit handlers and stdio buffers copied from the game, which would
        // otherwise run or be flushed twice.
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execvp(argv[0], const_cast<char* const*>(argv));
        // execvp returns only on failure; ending here keeps the grandchild from running on as a
        // second copy of the game.
        _exit(127);
    }
    // Zero reads as a normal exit with code 0, so if waitpid fails for a reason other than EINTR,
    // no error is logged.
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Log::Error("OpenURL: could not start xdg-open");
}

}  // namespace

RuntimePlatform Application::Platform() {
    return State().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    State().platform = platform;
}
bool Application::IsMobilePlatform() {
    return State().platform != RuntimePlatform::Desktop;
}

std::string_view Application::PlatformName() {
    // Without a default case, compilers can warn about an enumerator that is not handled. Unlisted
    // values end up as "Desktop".
    switch (State().platform) {
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhone:
            return "IPhone";
        case RuntimePlatform::Desktop:
            break;
    }
    return "Desktop";
}

bool Application::IsDebugBuild() {
    return State().debugBuild;
}
void Application::SetDebugBuild(bool debug) {
    State().debugBuild = debug;
}

const std::string& Application::Identifier() {
    return State().identifier;
}
// Also moves the default data and cache directories, because their last folder is taken from the
// identifier on each call.
void Application::SetIdentifier(std::string identifier) {
    State().identifier = std::move(identifier);
}

const std::string& Application::Version() {
    static const std::string version = QUORREL_VERSION;
    return version;
}

const std::string& Application::EngineVersion() {
    static const std::string version = std::string("engine ") + QUORREL_VERSION;
    return version;
}

const std::string& Application::ProductName() {
    static const std::string name = "Quorrel";
    return name;
}

const std::string& Application::CompanyName() {
    static const std::string name = "Velmora";
    return name;
}

std::filesystem::path Application::DataDirectory() {
    AppState& s = State();
    // Worked out afresh on each call. With HOME=/home/u and no XDG_DATA_HOME it is
    // /home/u/.local/share/com.velmora.quorrel; an override is used as it is, without the
    // identifier.
    const std::filesystem::path directory =
        s.dataDirectory.empty() ? XdgBase("XDG_DATA_HOME", ".local/share") / s.identifier
                                : s.dataDirectory;
    return Ensure(directory, s.dataDirectoryCreated);
}

// The qualification matters: inside the class the bare name would find this member and recurse
// without end.
std::filesystem::path Application::HomeDirectory() { return engine::HomeDirectory(); }

// An empty path brings back the directory derived from the environment.
void Application::SetDataDirectory(std::filesystem::path directory) {
    State().dataDirectory = std::move(directory);
}

std::filesystem::path Application::CacheDirectory() {
    AppState& s = State();
    const std::filesystem::path directory = s.cacheDirectory.empty()
                                                ? XdgBase("XDG_CACHE_HOME", ".cache") / s.identifier
                                                : s.cacheDirectory;
    return Ensure(directory, s.cacheDirectoryCreated);
}

void Application::SetCacheDirectory(std::filesystem::path directory) {
    State().cacheDirectory = std::move(directory);
}

const std::filesystem::path& Application::AssetDirectory() {
    return State().assetDirectory;
}
void Application::SetAssetDirectory(std::filesystem::path directory) {
    State().assetDirectory = std::move(directory);
}

void Application::OpenURL(std::string_view url) {
    // A leading dash would be read as an option of the handler.
    if (url.empty() || url.front() == '-') {
        Log::Warning("OpenURL: refused to open \"" + std::string(url) + "\"");
        return;
    }
    AppState& s = State();
    // Refused links have already returned above, so the list holds only those that would have been
    // launched.
    if (s.recordUrls) {
        s.openedUrls.emplace_back(url);
        return;
    }
    Launch(std::string(url));
}

// Turning recording off keeps the links collected so far.
void Application::SetRecordUrls(bool record) {
    State().recordUrls = record;
}
const std::vector<std::string>& Application::OpenedUrls() {
    return State().openedUrls;
}
void Application::ClearOpenedUrls() {
    State().openedUrls.clear();
}

void Application::Quit() {
    State().quitRequested = true;
}
bool Application::QuitRequested() {
    return State().quitRequested;
}

const std::string& Application::OperatingSystem() {
    AppState& s = State();
    // uname is asked once and the answer kept; setting nullopt makes the next call ask again.
    if (!s.operatingSystem) s.operatingSystem = Uname();
    return *s.operatingSystem;
}

void Application::SetOperatingSystem(std::optional<std::string> description) {
    State().operatingSystem = std::move(description);
}

std::string Application::DeviceLocale() {
    const AppState& s = State();
    std::string locale;
    // An override counts even when it is "", so a test can simulate a device without a locale
    // whatever the environment says.
    if (s.deviceLocale) {
        locale = *s.deviceLocale;
    } else {
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            locale = Env(variable);
            if (!locale.empty()) break;
        }
    }
    // "ja_JP.UTF-8@euro" -> "ja_JP"
    locale = locale.substr(0, locale.find_first_of(".@"));
    // The encoding is already cut off, so "C.UTF-8" is caught here as well.
    if (locale == "C" || locale == "POSIX") return {};
    return locale;
}

void Application::SetDeviceLocale(std::optional<std::string> locale) {
    State().deviceLocale = std::move(locale);
}

engine::DeviceLanguage Application::SystemLanguage() {
    return LanguageOfLocale(DeviceLocale());
}

// Splits the tag at its first separator and looks up the lower-cased language: "pt_BR" becomes
// "pt" and gives Portuguese. The rest matters only for Chinese; an empty or unlisted language
// gives Unknown.
engine::DeviceLanguage Application::LanguageOfLocale(std::string_view locale) {
    using L = engine::DeviceLanguage;
    const size_t end = locale.find_first_of("_-.@");
    std::string language(locale.substr(0, end));
    for (char& c : language) c = ascii::ToLower(c);
    // The npos check is needed because npos + 1 wraps to 0 and would make the whole tag the rest.
    const std::string_view rest = end == std::string_view::npos ? "" : locale.substr(end + 1);
    struct Entry {
        const char* code;
        L language;
    };
    // Codes are compared whole, so "fil" does not match "fi". The former codes "iw" and "in" sit
    // beside "he" and "id".
    static constexpr Entry kTable[] = {
        {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},
        {"be", L::Belarusian},    {"bg", L::Bulgarian},     {"ca", L::Catalan},
        {"cs", L::Czech},         {"da", L::Danish},        {"nl", L::Dutch},
        {"en", L::English},       {"et", L::Estonian},      {"fo", L::Faroese},
        {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},
        {"el", L::Greek},         {"he", L::Hebrew},        {"iw", L::Hebrew},
        {"hu", L::Hungarian},     {"is", L::Icelandic},     {"id", L::Indonesian},
        {"in", L::Indonesian},    {"it", L::Italian},       {"ja", L::Japanese},
        {"ko", L::Korean},        {"lv", L::Latvian},       {"lt", L::Lithuanian},
        {"nb", L::Norwegian},     {"nn", L::Norwegian},     {"no", L::Norwegian},
        {"pl", L::Polish},        {"pt", L::Portuguese},    {"ro", L::Romanian},
        {"ru", L::Russian},       {"sr", L::SerboCroatian}, {"hr", L::SerboCroatian},
        {"bs", L::SerboCroatian}, {"sh", L::SerboCroatian}, {"sk", L::Slovak},
        {"sl", L::Slovenian},     {"es", L::Spanish},       {"sv", L::Swedish},
        {"th", L::Thai},          {"tr", L::Turkish},       {"uk", L::Ukrainian},
        {"vi", L::Vietnamese},    {"hi", L::Hindi},
    };
    if (language == "zh") {
        // Traditional characters are used in Taiwan, Hong Kong and Macau, or when asked for.
        const bool traditional = rest.starts_with("TW") || rest.starts_with("HK") ||
                                 rest.starts_with("MO") || rest.starts_with("Hant");
        // Only the start of the rest is compared, so a script outranks a region: "zh-Hant-HK" is
        // traditional, "zh-Hans-HK" simplified.
        return traditional ? L::ChineseTraditional : L::ChineseSimplified;
    }
    for (const Entry& e : kTable) {
        if (language == e.code) return e.language;
    }
    return L::Unknown;
}

int Application::TargetFrameRate() {
    return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}

void Application::SetPaused(bool paused) {
    AppState& s = State();
    if (s.paused == paused) return;
    // Stored before the calls, so a listener that asks IsPaused() sees the new value.
    s.paused = paused;
    // Listeners may add or remove listeners; each one present before the call and still
    // present when its turn comes is told.
    std::vector<ListenerId> ids;
    ids.reserve(s.listeners.size());
    for (const Listener& l : s.listeners) ids.push_back(l.id);
    for (ListenerId id : ids) {
        // Copied out of the list, so a listener may remove itself while it runs. If listener 1 of
        // 1, 2, 3 removes 2 and adds 4, then 2 is no longer found and 4 waits for the next change.
        PauseListener callback;
        for (const Listener& l : s.listeners) {
            if (l.id == id) callback = l.callback;
        }
        // Empty when the listener is gone or was registered empty; calling it would throw.
        if (callback) callback(paused);
    }
}

bool Application::IsPaused() {
    return State().paused;
}

Application::ListenerId Application::AddPauseListener(PauseListener listener) {
    AppState& s = State();
    const ListenerId id = s.nextListenerId++;
    s.listeners.push_back({id, std::move(listener)});
    return id;
}

void Application::RemovePauseListener(ListenerId id) {
    auto& listeners = State().listeners;
    std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
}

void Application::ResetForTests() {
    // Listener ids stay unique across resets, so a stale id never removes a new listener.
    const ListenerId nextId = State().nextListenerId;
    State() = AppState{};
    State().nextListenerId = nextId;
    // Differs from the AppState default, so tests do not start a browser.
    State().recordUrls = true;
    PreferenceStore::ResetDefault();
    // Culture keeps the device's culture after its first lookup, so without this a locale set by
    // the next test would have no effect.
    Culture::ResetCurrentForTests();
}

}  // namespace engine
