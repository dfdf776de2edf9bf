/*
 * Saves and loads whole files whose content and on-disk name are both derived from the logical
 * file name. A save runs guards, then the digest path, then encryption, then an atomic write; a
 * load runs the same path backwards through read and decrypt. The text variants are thin wrappers
 * over the byte variants. Nothing is kept between calls, so the file name given to a load must
 * match the one used to save.
 */
#include "game/persistence/encrypt_file.h"

#include "engine/core/log.h"
#include "game/persistence/atomic_file.h"
#include "game/persistence/encrypt.h"

namespace game {

// Only the name is hashed; the directory is joined as it stands. Both callers treat the empty path
// as a failure, so it must never be passed on to the file layer.
std::filesystem::path EncryptFile::FilePath(const std::filesystem::path& path,
                                            std::string_view filename) {
    if (path.empty() || filename.empty()) return {};
    auto hash = Encrypt::GetHash(filename);
    if (!hash || hash->empty()) return {};
    return path / *hash;
}

// The result is inverted compared with a usual success flag: a caller tests for true to detect
// failure.
bool EncryptFile::SaveBytes(const std::filesystem::path& path,
                            std::optional<std::string_view> filename,
                            std::optional<ByteView> saveBytes) {
    if (path.empty() || !filename || filename->empty() || !saveBytes) return true;
    const std::filesystem::path full = FilePath(path, *filename);
    if (full.empty()) return true;
    // The cipher text is complete before the file layer is touched, so a failed encryption leaves
    // an earlier save as it was.
    auto cipher = Encrypt::EncryptToBytes(saveBytes, filename);
    if (!cipher) {
        engine::Log::Info("EncryptFile.SaveBytes failed: ArgumentError: nothing to write for " +
                          full.string() + " (the data is empty or could not be encrypted)");
        return true;
    }
    std::string error;
    if (!AtomicFile::Write(full, *cipher, error)) {
        engine::Log::Info("EncryptFile.SaveBytes failed: IOError: " + error);
        return true;
    }
    return false;
}

// Absent and empty text fail at different points: absent text stops here, while empty text passes
// the guards of SaveBytes and is turned down at the encryption step.
bool EncryptFile::SaveString(const std::filesystem::path& path,
                             std::optional<std::string_view> filename,
                             std::optional<std::string_view> saveString) {
    if (!saveString) {
        engine::Log::Info("EncryptFile.SaveString failed: ArgumentError: the text is absent");
        return true;
    }
    return SaveBytes(path, filename, std::optional<ByteView>(AsBytes(*saveString)));
}

std::optional<Bytes> EncryptFile::LoadBytes(const std::filesystem::path& path,
                                            std::optional<std::string_view> filename) {
    if (path.empty() || !filename || filename->empty()) return std::nullopt;
    const std::filesystem::path full = FilePath(path, *filename);
    if (full.empty()) return std::nullopt;
    std::string error;
    auto content = AtomicFile::Read(full, error);
    if (!content) {
        engine::Log::Info("EncryptFile.LoadBytes failed: IOError: " + error);
        return std::nullopt;
    }
    if (content->empty()) {
        // A crash cannot leave an empty file (writes are atomic), so this is damage.
        engine::Log::Info("EncryptFile.LoadBytes failed: CryptographicError: " + full.string() +
                          " is empty");
        return std::nullopt;
    }
    // The name is the password as well as the source of the path. A file can therefore move to
    // another directory, but copying it onto the digest of another name does not make it readable
    // under that name.
    return Encrypt::DecryptToBytes(std::optional<ByteView>(*content), filename);
}

std::optional<std::string> EncryptFile::LoadString(const std::filesystem::path& path,
                                                   std::optional<std::string_view> filename) {
    // A failed read leaves two log lines, one from LoadBytes and one from here. When a guard
    // stopped LoadBytes silently, the line below is the only trace.
    auto bytes = LoadBytes(path, filename);
    if (!bytes) {
        engine::Log::Info("EncryptFile.LoadString failed: ArgumentError: no bytes to decode");
        return std::nullopt;
    }
    return std::string(AsText(*bytes));
}

}  // namespace game
