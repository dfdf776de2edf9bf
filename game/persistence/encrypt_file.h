#pragma once
// Whole files kept encrypted under a digest of their name: the file `filename` lives in the
// given directory as GetHash(filename) (32 hexadecimal digits, no extension) and holds only the
// cipher text of its bytes, with `filename` as the password. A name therefore never becomes a
// path component, only its digest does.
//
// Writes are atomic (see AtomicFile). Failures are logged at information level; nothing throws.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/persistence/bytes.h"

namespace game {

class EncryptFile {
  public:
    // The path of the encrypted file for `filename` in `path`; empty when either is empty or
    // the digest is unavailable.
    static std::filesystem::path FilePath(const std::filesystem::path& path,
                                          std::string_view filename);

    // An error flag: true when the file was NOT written, false when it was. Guard failures
    // (empty directory or name, absent bytes) return true without a log line; empty bytes
    // (nothing to encrypt) and write failures return true with one.
    static bool SaveBytes(const std::filesystem::path& path,
                          std::optional<std::string_view> filename,
                          std::optional<ByteView> saveBytes);
    static bool SaveString(const std::filesystem::path& path,
                           std::optional<std::string_view> filename,
                           std::optional<std::string_view> saveString);

    // The decrypted content, or absent: guards without a log line, a missing or unreadable
    // file and a decryption failure with one.
    static std::optional<Bytes> LoadBytes(const std::filesystem::path& path,
                                          std::optional<std::string_view> filename);
    static std::optional<std::string> LoadString(const std::filesystem::path& path,
                                                 std::optional<std::string_view> filename);
};

}  // namespace game
