/*
 * Reads and replaces whole files through POSIX calls, turning each failure into a text for the
 * caller. Write runs in a fixed order: fill a temporary, sync it, close it, rename it over the
 * target, sync the directory, then sweep old leftovers. The temporary's name depends on the path
 * alone, so two writes of one path must not overlap.
 */
#include "game/persistence/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace game {

namespace {

// The error number comes in as an argument, so it is read before the string building here can
// change errno.
std::string Describe(std::string_view step, const std::filesystem::path& path, int code) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(code);
}

// Earlier saves used randomly named temporaries ("<name>.tmp-" and six characters), which
// pile up when saves are killed: they are ours and worthless once the file is replaced.
void RemoveOldTemporaries(const std::filesystem::path& directory, const std::string& file) {
    const std::string prefix = file + ".tmp-";
    std::error_code ec;
    // The increment resets `ec`, so a failed removal does not stop the sweep, while a failed
    // listing does.
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "save.dat" the prefix has 13 characters, so only names of exactly 19 match; the
        // current temporary "save.dat.tmp" does not.
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && it->is_regular_file(ec))
            std::filesystem::remove(it->path(), ec);
    }
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& path, ByteView bytes, std::string& error) {
    if (path.empty() || !path.has_filename()) {
        error = "no file name in '" + path.string() + "'";
        return false;
    }
    // A bare file name has no parent, so "." stands in. The temporary must share the target's
    // directory because rename cannot cross file systems.
    const std::filesystem::path directory =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // One fixed temporary per file: a save killed half-way leaves at most this one behind,
    // and the next save reuses it.
    const std::string temporary = (directory / (path.filename().string() + ".tmp")).string();
    const char* name = temporary.c_str();
    const int fd =
        ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = Describe("cannot create a temporary file for", path, errno);
        return false;
    }
    // The message is built first, since close and unlink may overwrite errno. `open` is false once
    // close has been called, as the descriptor must not be closed twice.
    auto fail = [&](std::string_view step, bool open) {
        error = Describe(step, path, errno);
        if (open) ::close(fd);
        ::unlink(name);
        return false;
    };
    std::size_t written = 0;
    // A write may take fewer bytes than asked, so the loop continues from what was accepted. Empty
    // input skips it and leaves an empty file.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write", true);
        }
        written += static_cast<std::size_t>(n);
    }
    // Must come before the rename, or the new name could reach the disk ahead of its contents.
    if (::fsync(fd) != 0) return fail("cannot sync", true);
    if (::close(fd) != 0) return fail("cannot close", false);
    if (::rename(name, path.c_str()) != 0) return fail("cannot replace", false);
    // The rename reaches the disk with the directory; a failure here no longer loses data.
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    RemoveOldTemporaries(directory, path.filename().string());
    return true;
}

std::optional<Bytes> AtomicFile::Read(const std::filesystem::path& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? "could not find file '" + path.string() + "'"
                                : Describe("cannot open", path, errno);
        return std::nullopt;
    }
    struct stat info {};
    // A directory can be opened read-only, so it is this check that refuses it.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "'" + path.string() + "' is not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    Bytes bytes;
    // The size is only a hint for the allocation; the loop below reads until the end of the file,
    // whatever its length by then.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Describe("cannot read", path, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

}  // namespace game
