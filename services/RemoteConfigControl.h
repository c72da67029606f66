#pragma once
// The game's remotely tunable values as static fields with their built-in defaults. Fetching and
// caching join here with the remote-configuration service; until then the defaults stay in force
// and the two read steps only re-derive what depends on the values.
#include "foundation/SingletonComponent.h"

#include <string>
#include <vector>

class RemoteConfigControl : public SingletonComponent<RemoteConfigControl> {
public:
    static int require_internet;
    static int interstitialAds_Interval;  // seconds
    static int interstitialAds_MinLevel;
    static std::string levelRateData;
    static int level_require_internet;
    static float taichi_Threshold;        // US dollars
    static std::string id_Admob_Bidding;  // a deployment setting; empty until the settings file says
    static int inter_per_crash;
    static int inter_crash_max;
    static int lucky_card_start;
    static std::string ai_map_balance;
    static float respawn_immunitytime;  // seconds
    static int use_bid_floor;

    static constexpr const char* DEFAULT_AI_MAP_BALANCE =
        "-1.2|-1  -1.4|-1.2  -1.6|-1.4  -1.8|-1.6  -2|-1.8  -2.2|-2  -2.4|-2.2  -2.6|-2.4  -2.8|-2.6";

    // Unlocked-level counts at which the rating prompt may be offered; empty until parsed.
    static std::vector<int> rateLevels;

    // 2 when lucky_card_start is below 2, else lucky_card_start + 1.
    static int LUCKY_CARD_START();
    // levelRateData split at "|"; 6, 12, 16 as soon as one piece is not a whole number.
    static void ParseRateLevelData();

    // After fresh values are read (RefrectProperties) or cached ones loaded (LoadCachedData), the
    // derived lists and the game data's remote values are rebuilt.
    void RefrectProperties();
    void LoadCachedData();

    // Starts the remote-configuration backend once analytics is ready. The backend is not connected
    // yet: this logs and the values in force stay as they are.
    void InitializeBackend();
};
