#include "data/EncryptionItemData.h"

#include "data/PlayerPrefsTool.h"
#include "engine/core/Debug.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <random>

namespace {

using Digest = std::array<unsigned char, 16>;

const std::array<unsigned char, 32>& runSecret() {
    static const std::array<unsigned char, 32> secret = [] {
        std::array<unsigned char, 32> s{};
        if (RAND_bytes(s.data(), static_cast<int>(s.size())) != 1) {
            std::random_device rd;
            for (auto& b : s) b = static_cast<unsigned char>(rd());
        }
        return s;
    }();
    return secret;
}

Digest digestOf(std::string_view bytes) {
    Digest out{};
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    unsigned int len = 0;
    const auto& secret = runSecret();
    if (ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1 &&
        EVP_DigestUpdate(ctx, secret.data(), secret.size()) == 1 &&
        EVP_DigestUpdate(ctx, bytes.data(), bytes.size()) == 1) {
        EVP_DigestFinal_ex(ctx, out.data(), &len);
    }
    EVP_MD_CTX_free(ctx);
    return out;
}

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
    _integrityFailed = true;
    engine::Debug::LogWarning("[EncryptionItemData] " + std::string(what) +
                              " was changed outside the game; its last verified value is used");
}

ItemCategoryScope::ItemCategoryScope() : _saved(PlayerPrefsTool::category) {
    PlayerPrefsTool::category = EncryptionItemData::playerPrefsCategory ? EncryptionItemData::playerPrefsCategory()
                                                                         : std::string("[GameData] ");
}

ItemCategoryScope::~ItemCategoryScope() { PlayerPrefsTool::category = std::move(_saved); }
