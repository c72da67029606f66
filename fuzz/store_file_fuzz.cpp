// The save store's file text (QuilPlayerPrefs.dat). An input starting with '#' is taken as the
// decoded record text and Base64-encoded first, so the fuzzer also reaches the records directly.
// Holds: no crash or hang; a text that reads gives a table whose file text reads back to the same
// table, and writing that table again gives the same file text.
#include "FuzzSupport.h"

#include "data/VorPlayerPrefs.h"

#include <openssl/evp.h>

#include <variant>

namespace {

constexpr std::string_view kTarget = "store_file";

std::string base64(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

bool sameValue(const Vor::PlayerPrefs::Value& a, const Vor::PlayerPrefs::Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* fa = std::get_if<float>(&a)) return fuzz::SameFloat(*fa, std::get<float>(b));
    return a == b;
}

bool sameEntries(const std::vector<Vor::PlayerPrefs::Entry>& a, const std::vector<Vor::PlayerPrefs::Entry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || !sameValue(a[i].value, b[i].value)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start();
    std::string_view input = fuzz::Text(data, size);
    std::string fileText = !input.empty() && input.front() == '#' ? base64(input.substr(1)) : std::string(input);

    if (!Vor::PlayerPrefs::Parse(fileText)) return 0;
    const auto first = Vor::PlayerPrefs::Entries();
    const std::string written = Vor::PlayerPrefs::BuildSaveContents();

    FUZZ_CHECK(kTarget, Vor::PlayerPrefs::Parse(written), "the store's own file text does not read");
    const auto second = Vor::PlayerPrefs::Entries();
    FUZZ_CHECK(kTarget, sameEntries(first, second), "the table read back differs from the table written");
    FUZZ_CHECK(kTarget, Vor::PlayerPrefs::BuildSaveContents() == written, "writing the same table twice differs");
    return 0;
}
