#pragma once
// Handing a picture and a text to the platform's share sheet. On a phone that is the system's
// share sheet (the Android-style call: text, link and image file); the desktop has none, so
// its service copies the picture into the user's pictures folder (XDG), puts the text on the
// clipboard and answers where the picture went, for the game to tell the player.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct ShareResult {
    bool shared = false;
    // Where the desktop saved the picture; absent when it was not saved.
    std::optional<std::filesystem::path> savedImage;
    // True when the text reached the system clipboard (not only the in-process one).
    bool textOnSystemClipboard = false;
};

class ShareService {
  public:
    virtual ~ShareService() = default;
    // The share sheet's call: `url` and `image` may be empty.
    virtual ShareResult Share(const std::string& text, const std::string& url,
                              const std::filesystem::path& image) = 0;

    // The service of this platform (the desktop one unless replaced).
    static ShareService& Current();
    // Replaces it (tests, other platforms); null restores the desktop service.
    static void SetCurrent(std::unique_ptr<ShareService> service);
};

class DesktopShareService : public ShareService {
  public:
    ShareResult Share(const std::string& text, const std::string& url,
                      const std::filesystem::path& image) override;

    // $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of user-dirs.dirs, else ~/Pictures.
    static std::filesystem::path PicturesDirectory();
};

// The text clipboard: the system's when a window system is up, and always an in-process copy
// (headless runs and tests read that).
class Clipboard {
  public:
    // True when the system clipboard took the text.
    static bool SetText(const std::string& text);
    static const std::string& Text();
};

}  // namespace engine
