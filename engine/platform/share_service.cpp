/*
 * Shares by saving the picture to a folder and putting the text on the clipboard, through one
 * replaceable service object. Share finds the pictures folder, copies the image under a free name,
 * and only then joins text and link and hands them to the clipboard. The clipboard keeps its own
 * copy of the text first and tries SDL's second, so reading it back does not depend on a window
 * system.
 */
#include "engine/platform/share_service.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/application.h"

namespace engine {

namespace {

std::unique_ptr<ShareService>& CurrentService() {
    static std::unique_ptr<ShareService> service;
    return service;
}

std::string& ClipboardCopy() {
    static std::string text;
    return text;
}

// A value of user-dirs.dirs: "$HOME/..." or an absolute path, in double quotes; anything else
// is not a folder the file may name.
std::optional<std::filesystem::path> UserDirsValue(std::string_view value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
    value = value.substr(1, value.size() - 2);
    constexpr std::string_view kHome = "$HOME";
    if (value.substr(0, kHome.size()) == kHome) {
        std::string_view rest = value.substr(kHome.size());
        // "$HOMEWORK/x" begins with the same letters but names another variable, so it is refused.
        if (!rest.empty() && rest.front() != '/') return std::nullopt;
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        // The leading slashes had to go: joining a path with an absolute one drops the left side.
        // "$HOME/Photos" leaves "Photos", which lands under the home folder.
        return Application::HomeDirectory() / std::string(rest);
    }
    if (!value.empty() && value.front() == '/') return std::filesystem::path(std::string(value));
    return std::nullopt;
}

// A name in `directory` that no file has yet: "name.png", then "name (2).png" and on.
std::filesystem::path FreeName(const std::filesystem::path& directory,
                               const std::filesystem::path& file) {
    std::filesystem::path candidate = directory / file.filename();
    for (int n = 2; std::filesystem::exists(candidate); ++n)
        candidate = directory / (file.stem().string() + " (" + std::to_string(n) + ")" +
                                 file.extension().string());
    return candidate;
}

}  // namespace

ShareService& ShareService::Current() {
    auto& service = CurrentService();
    if (!service) service = std::make_unique<DesktopShareService>();
    return *service;
}

void ShareService::SetCurrent(std::unique_ptr<ShareService> service) {
    // The old service is destroyed here, so references obtained from Current() before this call
    // must not be used after it.
    CurrentService() = std::move(service);
}

std::filesystem::path DesktopShareService::PicturesDirectory() {
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && env[0] == '/') return env;
    std::filesystem::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        config = xdg;
    else
        config = Application::HomeDirectory() / ".config";
    // A file that cannot be opened yields no lines, and the search ends at the default below.
    std::ifstream dirs(config / "user-dirs.dirs");
    std::string line;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    while (std::getline(dirs, line)) {
        std::string_view view(line);
        if (view.substr(0, kKey.size()) != kKey) continue;
        // A line whose value cannot be used does not end the search; the first usable one wins.
        if (auto value = UserDirsValue(view.substr(kKey.size()))) return *value;
    }
    return Application::HomeDirectory() / "Pictures";
}

ShareResult DesktopShareService::Share(const std::string& text, const std::string& url,
                                       const std::filesystem::path& image) {
    ShareResult result;
    if (!image.empty()) {
        const std::filesystem::path directory = PicturesDirectory();
        std::error_code error;
        std::filesystem::create_directories(directory, error);
        // Never over an existing picture of the player's: a free name is taken.
        const std::filesystem::path target = FreeName(directory, image);
        // Skipped when the folder could not be made, so that the first error is the one reported.
        if (!error) std::filesystem::copy_file(image, target, error);
        if (error) {
            Log::Error("Could not save the picture to " + target.string() + ": " + error.message());
            return result;  // nothing is shared without its picture
        }
        result.savedImage = target;
    }
    std::string full = text;
    // The link gets its own line: "Hi" and a link are joined by a line break, while an empty text
    // or one that already ends in a break gets none.
    if (!url.empty()) full += (full.empty() || full.back() == '\n' ? "" : "\n") + url;
    result.textOnSystemClipboard = Clipboard::SetText(full);
    // Set even when the system clipboard refused the text, as the in-process copy has it.
    result.shared = true;
    return result;
}

bool Clipboard::SetText(const std::string& text) {
    ClipboardCopy() = text;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Info(std::string("Could not set the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

const std::string& Clipboard::Text() { return ClipboardCopy(); }

}  // namespace engine
