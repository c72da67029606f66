#pragma once
// A saved 32-bit counter of the player state (cash, level, experience, ...): every change and every
// load is clamped to 0..max, sealed against changes in memory and saved at once under key + ".value".
#include "data/EncryptionItemData.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

class intItemData : public EncryptionItemData {
public:
    intItemData() { SetSealed(0); }
    intItemData(std::string key, std::int32_t defaultValue, std::int32_t max = -1);
    virtual ~intItemData() = default;

    std::string key;               // key stem in the store
    std::int32_t default_ = 0;     // value of a new player
    std::int32_t max = -1;         // upper bound; -1 = none
    // The last change made by a write: new value - old value before clamping (saturated to 32 bits).
    std::int32_t different = 0;

    // The value, checked against its seal.
    std::int32_t value() const;
    // Clamps to 0..max, seals and saves; writing the current value does nothing. Takes 64 bits so
    // that a sum such as value() + reward saturates at the 32-bit limit instead of wrapping.
    void value(std::int64_t v);

    // Reads the authored fields ("key", "default_", "max") present in a data asset's record.
    virtual void Deserialize(const nlohmann::json& json);

    virtual void Initialize();
    virtual void Load();
    // Load, with the stored value also kept within lower..upper (a level within the levels there are).
    void LoadWithin(std::int32_t lower, std::int32_t upper);
    virtual void Save();

protected:
    // Stores this counter's keys; the caller has set the category.
    virtual void StoreKeys();
    void SealValue();
    // Sets the value (already clamped by the caller) and seals it.
    void SetSealed(std::int32_t v);
    // The stored value of key + field brought into lower..upper (upper -1 = none), with a log line
    // naming the stored key when it was outside or of another kind; fallback when absent.
    std::int32_t LoadedInRange(const std::string& field, std::int32_t fallback, std::int32_t lower,
                               std::int32_t upper) const;
    // The largest value this counter holds by its own operations; -1 = none.
    virtual std::int32_t upperBound() const { return max; }

    std::int32_t _value = 0;

private:
    mutable std::int32_t _verified = 0;
};
