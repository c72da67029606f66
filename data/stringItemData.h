#pragma once
// A saved text of the player state, sealed against changes in memory and saved at once under
// key + ".value".
#include "data/EncryptionItemData.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

class stringItemData : public EncryptionItemData {
public:
    stringItemData() { SetSealed({}); }
    stringItemData(std::string key, std::string defaultValue);

    std::string key;
    std::string default_;

    // The text, checked against its seal.
    const std::string& value() const;
    // Seals and saves; writing the current text does nothing.
    void value(std::string_view v);

    // Reads the authored fields ("key", "default_") present in a data asset's record.
    void Deserialize(const nlohmann::json& json);

    void Initialize();
    void Load();
    void Save();

protected:
    void SetSealed(std::string v);

    std::string _value;

private:
    mutable std::string _verified;
};
