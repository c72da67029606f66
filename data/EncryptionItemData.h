#pragma once
// Base of the saved values that guard themselves against changes made to them in memory: every write
// through the value's own operations seals it with an MD5 digest of the value and a secret drawn once
// per run; every read checks the seal. A value that fails is reported once and reads as its last
// verified value. Nothing of the seal is stored in the save file.
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

class EncryptionItemData {
public:
    // The store category of the player state under which the values keep their keys. The player
    // state points it at its own category; until then it is "[GameData] ".
    static std::function<std::string()> playerPrefsCategory;

    // The value has failed its check at least once in this run.
    bool integrityFailed() const { return _integrityFailed; }

protected:
    EncryptionItemData() = default;

    void Seal(std::string_view bytes);
    bool Verify(std::string_view bytes) const;
    // Logs the first failure of this value in the run.
    void ReportFailure(std::string_view what) const;

    // Reads an authored field of a data asset's record when present; one of the wrong type keeps
    // the current value (logged) rather than failing the asset.
    static void ReadAuthored(const nlohmann::json& json, const char* name, std::int32_t& field);
    static void ReadAuthored(const nlohmann::json& json, const char* name, std::string& field);

    template <class T>
        requires std::is_trivially_copyable_v<T>
    static std::string_view BytesOf(const T& value) {
        return std::string_view(reinterpret_cast<const char*>(&value), sizeof(T));
    }

private:
    std::array<unsigned char, 16> _digest{};
    mutable bool _integrityFailed = false;
};

// Sets the store category of PlayerPrefsTool for a value's own reads and writes and puts the caller's
// category back afterwards.
class ItemCategoryScope {
public:
    ItemCategoryScope();
    ~ItemCategoryScope();
    ItemCategoryScope(const ItemCategoryScope&) = delete;
    ItemCategoryScope& operator=(const ItemCategoryScope&) = delete;

private:
    std::string _saved;
};
