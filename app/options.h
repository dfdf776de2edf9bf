#pragma once
// The executable's command line.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorrel {

struct Options {
    bool headless = false;
    int width = 540, height = 960;  // window units; portrait like a phone
    std::optional<std::filesystem::path> script;
    std::optional<long> frames;  // quit after this many frames
    bool fixedDt = false;        // 1/60 s per frame, whatever the clock says
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> cacheDir;
    std::optional<std::filesystem::path> assetDir;
    std::optional<std::string> lang;
    std::optional<std::string> rankingUrl;  // the online ranking's base address
    std::filesystem::path screenshotDir = ".";
    // A scene file under the asset directory to run instead of the main one (previews).
    std::string scene = "scene/main.json";
    bool printStartup = false;
    // Insets of the safe area in pixels (a notch at the top, a gesture bar at the bottom), to
    // look at a phone's layout on the desktop.
    struct Insets {
        int top = 0, bottom = 0, left = 0, right = 0;
    };
    std::optional<Insets> safeArea;
    std::optional<std::string> autoplay;  // play this stage to its end (see --list-stages)
    bool autoplayMouse = false;           // ... with the mouse instead of a finger
    bool listStages = false;
    bool screenshotDirGiven = false;
    bool help = false;
};

// Throws std::invalid_argument with a message meant for the user.
Options ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace quorrel
