/*
 * Gives each fuzzing process its own data folder, plus file, JSON and failure helpers. The
 * folder's path sits in one static string that also marks set-up as done: the first Start fills
 * it, and later calls return at once. Folder calls Start itself, so a target may use either first.
 */
#include "FuzzSupport.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fuzz {
namespace {

std::string& folder() {
    static std::string f;
    return f;
}

void removeFolder() {
    std::error_code ec;
    if (!folder().empty()) std::filesystem::remove_all(folder(), ec);
}

}  // namespace

void Start() {
    if (!folder().empty()) return;
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                               : std::filesystem::temp_directory_path();
    // The process id keeps fuzzers running side by side apart; the next line clears what an
    // earlier process with the same id left.
    folder() = (base / ("motorace-fuzz-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(folder(), ec);
    std::filesystem::create_directories(folder(), ec);
    // The path string already exists here, so at exit this handler runs before the string is
    // destroyed.
    std::atexit(removeFolder);
    engine::Application::SetPersistentDataPath(folder());
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetLogFile("");
}

const std::string& Folder() {
    Start();
    return folder();
}

void Fail(std::string_view target, std::string_view what) {
    // A string_view need not end in a NUL, so the precision bounds each print.
    std::fprintf(stderr, "\n[%.*s] property failed: %.*s\n", static_cast<int>(target.size()), target.data(),
                 static_cast<int>(what.size()), what.data());
    std::abort();
}

std::optional<engine::Json> ParseJson(std::string_view text) {
    try {
        // The first true makes bad text throw; the second skips comments.
        return engine::Json::parse(text, nullptr, true, true);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool SameFloat(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace fuzz
