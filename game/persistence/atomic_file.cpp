#include "game/persistence/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace game {

namespace {

std::string Describe(std::string_view step, const std::filesystem::path& path, int code) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(code);
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& path, ByteView bytes, std::string& error) {
    if (path.empty() || !path.has_filename()) {
        error = "no file name in '" + path.string() + "'";
        return false;
    }
    const std::filesystem::path directory =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string pattern = (directory / (path.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Describe("cannot create a temporary file for", path, errno);
        return false;
    }
    auto fail = [&](std::string_view step, bool open) {
        error = Describe(step, path, errno);
        if (open) ::close(fd);
        ::unlink(name.data());
        return false;
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write", true);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("cannot sync", true);
    if (::close(fd) != 0) return fail("cannot close", false);
    if (::rename(name.data(), path.c_str()) != 0) return fail("cannot replace", false);
    // The rename reaches the disk with the directory; a failure here no longer loses data.
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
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
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "'" + path.string() + "' is not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    Bytes bytes;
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
