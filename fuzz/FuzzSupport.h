#pragma once
// What every fuzz target shares: a private data folder, a quiet log, JSON read as the game reads it,
// and a check that stops the run with a message when a property does not hold.
#include "engine/scene/Resources.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

// Points the game's data folder at a fresh folder of this process (in memory where the machine has
// /dev/shm, since some targets write files on every run) and stops the log echo. Safe to call often.
void Start();
const std::string& Folder();

// Prints what failed and aborts, so libFuzzer keeps the input that did it.
[[noreturn]] void Fail(std::string_view target, std::string_view what);

// The bytes as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Parsed the way engine::Resources reads an asset file (comments allowed); none when unreadable.
std::optional<engine::Json> ParseJson(std::string_view text);

// Equal as numbers (a negative zero is written as "0" by the screen texts), or both NaN.
bool SameFloat(float a, float b);

// Writes the bytes to a file (whole, replacing it).
void WriteFile(const std::string& path, std::string_view bytes);
std::optional<std::string> ReadFile(const std::string& path);

}  // namespace fuzz

#define FUZZ_CHECK(target, condition, what)                    \
    do {                                                       \
        if (!(condition)) ::fuzz::Fail((target), (what));      \
    } while (0)
