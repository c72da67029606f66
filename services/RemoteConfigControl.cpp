#include "services/RemoteConfigControl.h"

#include "data/GameData.h"
#include "engine/core/Debug.h"

#include <charconv>

int RemoteConfigControl::require_internet = 1;
int RemoteConfigControl::interstitialAds_Interval = 30;
int RemoteConfigControl::interstitialAds_MinLevel = 1;
std::string RemoteConfigControl::levelRateData = "6|12|16";
int RemoteConfigControl::level_require_internet = 3;
float RemoteConfigControl::taichi_Threshold = 0.01f;
std::string RemoteConfigControl::id_Admob_Bidding;
int RemoteConfigControl::inter_per_crash = 1;
int RemoteConfigControl::inter_crash_max = -1;
int RemoteConfigControl::lucky_card_start = 3;
std::string RemoteConfigControl::ai_map_balance = RemoteConfigControl::DEFAULT_AI_MAP_BALANCE;
float RemoteConfigControl::respawn_immunitytime = 5;
int RemoteConfigControl::use_bid_floor = 0;
std::vector<int> RemoteConfigControl::rateLevels;

int RemoteConfigControl::LUCKY_CARD_START() { return lucky_card_start < 2 ? 2 : lucky_card_start + 1; }

namespace {
std::vector<std::string> splitBars(const std::string& text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (true) {
        const auto bar = text.find('|', pos);
        out.push_back(text.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos));
        if (bar == std::string::npos) break;
        pos = bar + 1;
    }
    return out;
}
}  // namespace

void RemoteConfigControl::ParseRateLevelData() {
    rateLevels.clear();
    for (const auto& piece : splitBars(levelRateData)) {
        std::string_view digits = piece;
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        int n = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
            rateLevels = {6, 12, 16};
            return;
        }
        rateLevels.push_back(n);
    }
}

void RemoteConfigControl::RefrectProperties() {
    ParseRateLevelData();
    GameData::instance()->ParseData();
}

void RemoteConfigControl::LoadCachedData() {
    ParseRateLevelData();
    GameData::instance()->ParseData();
}

void RemoteConfigControl::InitializeBackend() {
    engine::Debug::Log("[RemoteConfigControl] the remote-configuration backend is not connected; built-in values stay");
}
