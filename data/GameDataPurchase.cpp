// GameData: cash purchases of the lobby's shops.
#include "data/GameData.h"

#include "data/PlayerPrefsTool.h"
#include "engine/core/Debug.h"

#include <cstdint>

// Charges coins for a purchase: a negative price or short balance returns false before anything
// changes, otherwise one PlayerPrefsTool::Save callback deducts the price, then runs the optional
// grant.
bool GameData::PayAndGrant(int price, const std::function<void()>& grant) {
    if (price < 0) {
        engine::Debug::LogWarningFormat("[GameData] a price of {} is not charged; nothing is bought", price);
        return false;
    }
    if (coin.value() < price) return false;
    PlayerPrefsTool::Save([&] {
        coin.value(std::int64_t{coin.value()} - price);
        if (grant) grant();
        return true;
    });
    return true;
}
