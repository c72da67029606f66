// The platform preferences file (PlayerPrefs.txt), read from the data folder as at start-up.
// Holds: no crash or hang; the file the store writes for what it read reads cleanly (no damaged line)
// and, written again, gives the same bytes.
#include "FuzzSupport.h"

#include "platform/prefs/PlayerPrefs.h"

#include <filesystem>

namespace {

constexpr std::string_view kTarget = "platform_prefs";
// A key no real preference uses; setting it makes the store write its file.
constexpr std::string_view kProbe = "fuzz.probe";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = fuzz::Folder();
    const std::string path = folder + "/" + std::string(platform::PlayerPrefs::FILE_NAME);
    const std::string damaged = path + ".damaged";
    std::error_code ec;
    std::filesystem::remove(damaged, ec);
    fuzz::WriteFile(path, fuzz::Text(data, size));
    platform::PlayerPrefs::SetFolder(folder);

    // What was read, written out with the probe added.
    platform::PlayerPrefs::DeleteKey(kProbe);
    platform::PlayerPrefs::SetInt(kProbe, 1);
    const auto written = fuzz::ReadFile(path);
    FUZZ_CHECK(kTarget, written.has_value(), "the store did not write its file");

    std::filesystem::remove(damaged, ec);
    platform::PlayerPrefs::Reload();
    FUZZ_CHECK(kTarget, !std::filesystem::exists(damaged), "the store's own file has damaged lines");

    // Without the probe and back: the same table gives the same bytes.
    platform::PlayerPrefs::DeleteKey(kProbe);
    platform::PlayerPrefs::Reload();
    platform::PlayerPrefs::SetInt(kProbe, 1);
    FUZZ_CHECK(kTarget, fuzz::ReadFile(path) == written, "the table read back writes different bytes");
    return 0;
}
