#pragma once
// Whole-file reads and crash-safe whole-file writes for the encrypted and ranking files.
// A write goes to a temporary file in the same directory ("<name>.tmp"), is synced and then
// renamed over the target, and the directory is synced: after a crash the file is either the old one or the
// new one, never half of either.

#include <filesystem>
#include <optional>
#include <string>

#include "game/persistence/bytes.h"

namespace game {

class AtomicFile {
  public:
    // False with the reason in `error` when the file could not be replaced; the old file is
    // then untouched and no temporary file is left behind.
    static bool Write(const std::filesystem::path& path, ByteView bytes, std::string& error);
    // The whole file, or absent with the reason in `error` (missing, not a regular file, no
    // access, read error).
    static std::optional<Bytes> Read(const std::filesystem::path& path, std::string& error);
};

}  // namespace game
