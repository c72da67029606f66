/*
 * Computes and checks the seals of guarded values, reads their authored fields and switches the
 * store category around their store access. Seal and Verify both go through digestOf, which hashes
 * the run's secret followed by the value's bytes, so a check holds only for the same bytes in the
 * same run. A value has to be sealed after every legitimate change and before its first check, or
 * Verify returns false for it.
 */
#include "data/EncryptionItemData.h"

#include "data/PlayerPrefsTool.h"
#include "engine/core/Debug.h"

#include <nlohmann/json.hpp>
// The plain MD5 context and the kernel's random bytes stay clear of OpenSSL's provider machinery,
// whose first use (EVP digests, RAND_bytes) costs over 2 MiB for the whole run; the digest is the same.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>
#include <sys/random.h>

#include <random>

namespace {

using Digest = std::array<unsigned char, 16>;

// Drawn on the first call and then kept by the function's static. It must not change during a run,
// because every seal made earlier would stop matching.
const std::array<unsigned char, 32>& runSecret() {
    static const std::array<unsigned char, 32> secret = [] {
        std::array<unsigned char, 32> s{};
        // A failed or short read refills all 32 bytes from random_device, not just the missing
        // ones.
        if (getrandom(s.data(), s.size(), 0) != static_cast<ssize_t>(s.size())) {
            std::random_device rd;
            for (auto& b : s) b = static_cast<unsigned char>(rd());
        }
        return s;
    }();
    return secret;
}

Digest digestOf(std::string_view bytes) {
    Digest out{};
    MD5_CTX ctx;
    const auto& secret = runSecret();
    if (MD5_Init(&ctx) == 1 && MD5_Update(&ctx, secret.data(), secret.size()) == 1 &&
        MD5_Update(&ctx, bytes.data(), bytes.size()) == 1)
        MD5_Final(out.data(), &ctx);
    return out;
}

// A missing key is silent. On a wrong type get() throws before the assignment, so `field` keeps
// its value. The library converts between number forms, so 2.7 is read into an int as 2 without a
// warning.
template <class T>
void readAuthored(const nlohmann::json& json, const char* name, T& field) {
    if (!json.is_object()) return;
    auto it = json.find(name);
    if (it == json.end()) return;
    try {
        field = it->template get<T>();
    } catch (const nlohmann::json::exception&) {
        engine::Debug::LogWarning(std::string("[EncryptionItemData] authored field \"") + name +
                                  "\" has the wrong type: " + it->dump());
    }
}

}  // namespace

void EncryptionItemData::ReadAuthored(const nlohmann::json& json, const char* name, std::int32_t& field) {
    readAuthored(json, name, field);
}
void EncryptionItemData::ReadAuthored(const nlohmann::json& json, const char* name, std::string& field) {
    readAuthored(json, name, field);
}

std::function<std::string()> EncryptionItemData::playerPrefsCategory = [] { return std::string("[GameData] "); };

void EncryptionItemData::Seal(std::string_view bytes) { _digest = digestOf(bytes); }

bool EncryptionItemData::Verify(std::string_view bytes) const { return digestOf(bytes) == _digest; }

void EncryptionItemData::ReportFailure(std::string_view what) const {
    if (_integrityFailed) return;
    // Can be set in a const method because it is mutable. Sealing again does not clear it, so a
    // value is logged once however often it fails.
    _integrityFailed = true;
    engine::Debug::LogWarning("[EncryptionItemData] " + std::string(what) +
                              " was changed outside the game; its last verified value is used");
}

// The old category is saved in the initialiser, before the body replaces it. The category is
// shared, so nested scopes must end in reverse order, as locals do.
ItemCategoryScope::ItemCategoryScope() : _saved(PlayerPrefsTool::category) {
    // Calling an empty std::function throws, hence the fallback text.
    PlayerPrefsTool::category = EncryptionItemData::playerPrefsCategory ? EncryptionItemData::playerPrefsCategory()
                                                                         : std::string("[GameData] ");
}

// Runs on early returns and exceptions too, so the caller's category comes back on those paths as
// well.
ItemCategoryScope::~ItemCategoryScope() { PlayerPrefsTool::category = std::move(_saved); }
