/*
 * Replaces files through a temporary sibling: write all bytes, fsync, close, rename, then fsync
 * the folder. That order matters, since renaming before the data is flushed could leave an
 * incomplete file under the real name after a crash.
 */
#include "platform/prefs/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// Reads errno, so callers must restore it if they made other system calls after the failure.
bool fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

std::optional<std::string> AtomicFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(buf).str();
}

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string* error) {
    const std::string temp = path + ".tmp";
    // O_TRUNC clears a temporary file left by an interrupted write. Being in the target's folder
    // keeps the rename within one directory.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, "cannot create " + temp);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = saved;
            return fail(error, "cannot write " + temp);
        }
        // write may accept only part: with 10 bytes left and 4 taken, the loop goes on with the
        // remaining 6.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    bool synced = ::fsync(fd) == 0;
    int saved = errno;
    // A close error also fails the write, but it does not replace an earlier fsync error.
    if (::close(fd) != 0 && synced) {
        synced = false;
        saved = errno;
    }
    if (!synced) {
        ::unlink(temp.c_str());
        errno = saved;
        return fail(error, "cannot flush " + temp);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail(error, "cannot rename " + temp + " to " + path);
    }
    // The rename itself is durable once the folder is flushed.
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (dir.empty()) dir = std::filesystem::current_path();
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a folder that cannot be opened does not turn the result
    // into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace platform
