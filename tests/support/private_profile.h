#pragma once
// Points the XDG directories of a test process (and the programs it starts) at a directory of
// its own, so that a test which forgets to choose its data, cache or pictures folder writes
// there and never into the player's profile. Removed again when the owner goes.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace engine::testing {

class PrivateProfile {
  public:
    PrivateProfile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorrel-profile-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;  // the real profile stays unprotected
        root_ = pattern;
        for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
            const std::filesystem::path dir = root_ / name;
            std::filesystem::create_directories(dir);
            ::setenv(name, dir.c_str(), 1);
        }
        ::setenv("XDG_PICTURES_DIR", (root_ / "Pictures").c_str(), 1);
    }
    ~PrivateProfile() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    PrivateProfile(const PrivateProfile&) = delete;
    PrivateProfile& operator=(const PrivateProfile&) = delete;

  private:
    std::filesystem::path root_;
};

}  // namespace engine::testing
