/*
 * Loads whole files, splits text into lines and writes line lists back by way of a temporary file.
 * Reading lines builds on the whole-file load. Writing assembles the full text once, then repeats
 * a single write attempt until it succeeds, meets a lasting error or runs out of attempts. The
 * state shared between calls is the replaceable wait, guarded by a mutex, and an atomic counter
 * that keeps temporary names apart.
 */
#include "foundation/FileTool.h"

#include "engine/core/Debug.h"

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Function-local, so the mutex is built on first use, even when another source file's static
// initialiser gets here first.
std::mutex& sleepMutex() {
    static std::mutex m;
    return m;
}

FileTool::SleepFunction& sleepFunction() {
    static FileTool::SleepFunction f;
    return f;
}

void RetrySleep(std::chrono::milliseconds wait) {
    FileTool::SleepFunction f;
    {
        // The function is copied under the lock and called after its release, so a long wait does
        // not hold up SetSleepFunction, and a replacement may call it without deadlock.
        std::lock_guard lock(sleepMutex());
        f = sleepFunction();
    }
    if (f) f(wait);
    else std::this_thread::sleep_for(wait);
}

// Errors that another attempt a moment later cannot cure.
bool IsLasting(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case EISDIR:
        case EACCES:
        case EPERM:
        case EROFS:
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:
            return true;
        // Any other cause, a full disk (ENOSPC) for example, counts as passing and is tried again.
        default:
            return false;
    }
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // A write may take fewer bytes than asked: if 4096 of 10000 go through, the next call
        // starts at offset 4096 and asks for 5904.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // Interrupted before any byte was written, so the same range is sent again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// One attempt; 0 on success, otherwise the errno of the failing step.
int WriteOnce(const std::string& path, const std::string& data) {
    struct stat st {};
    // A stat that fails is no error here, since the target need not exist yet.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EISDIR;
    // A name of its own per write, so two writers of one file never share a temporary file.
    static std::atomic<unsigned> serial{0};
    // The temporary file sits beside the target because rename cannot cross file systems. For
    // "a.txt" in process 42 the first name is "a.txt.42.0.tmp".
    const std::string temp = fmt::format("{}.{}.{}.tmp", path, ::getpid(), serial++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    // The data is flushed to disk before the rename, so the target's name does not come to point
    // at contents that are still unwritten.
    if (!WriteAll(fd, data) || ::fsync(fd) != 0) {
        // Saved first, because close and unlink may overwrite errno.
        int e = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return e;
    }
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        return e;
    }
    // Replaces the target in one step: a reader opening the path gets either the old contents or
    // the complete new ones.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        return e;
    }
    return 0;
}

}  // namespace

FileTool::LoadResult FileTool::Load(const std::string& path) {
    LoadResult result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = fmt::format("cannot open {}: {}", path, std::strerror(errno));
        return result;
    }
    result.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        result.bytes.clear();
        result.error = fmt::format("cannot read {}", path);
        return result;
    }
    result.text.assign(result.bytes.begin(), result.bytes.end());
    return result;
}

std::optional<std::vector<std::string>> FileTool::File2List(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
    LoadResult file = Load(path);
    if (!file.ok()) return std::nullopt;
    std::string_view text = file.text;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    std::string unified;
    unified.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a carriage return directly before a line feed is dropped: "a\r\nb\rc" becomes
        // "a\nb\rc".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        unified.push_back(text[i]);
    }
    while (!unified.empty() && unified.back() == '\n') unified.pop_back();

    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = unified.find('\n', start);
        // The rest after the last line feed is a line too, even when empty, so the result has at
        // least one entry. "a\n\nb" gives "a", "" and "b".
        if (nl == std::string::npos) {
            lines.emplace_back(unified, start);
            break;
        }
        lines.emplace_back(unified, start, nl - start);
        start = nl + 1;
    }
    return lines;
}

bool FileTool::List2File(const std::string& path, const std::vector<std::string>& list, bool /*assetUpdate*/) {
    // An empty list writes an empty file, which File2List reads back as one empty line; empty
    // lines at the end of the list do not survive the round trip either.
    std::string data;
    for (const auto& line : list) {
        data += line;
        data += "\r\n";
    }
    int error = 0;
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        error = WriteOnce(path, data);
        if (error == 0) return true;
        if (IsLasting(error)) {
            engine::Debug::LogWarning(fmt::format("[FileTool] cannot write {}: {}", path, std::strerror(error)));
            return false;
        }
        // No wait follows the last attempt, so ten attempts wait nine times, 180 ms in all.
        if (attempt < MaxAttempts) RetrySleep(RetryWait);
    }
    engine::Debug::LogWarning(
        fmt::format("[FileTool] cannot write {} after {} attempts: {}", path, MaxAttempts, std::strerror(error)));
    return false;
}

void FileTool::SetSleepFunction(SleepFunction sleep) {
    std::lock_guard lock(sleepMutex());
    // An empty function brings back the real sleep.
    sleepFunction() = std::move(sleep);
}
