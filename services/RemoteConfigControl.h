#pragma once
// The game's remotely tunable values as static fields with their built-in defaults. Once analytics
// is ready the defaults are registered with the remote-configuration backend and one fetch runs;
// fresh values are read, parsed and cached in the platform preferences, and a failed fetch falls
// back to the cache. Remote values are outside input: a value that is not of its field's kind,
// does not fit it, is negative where only 0 or more makes sense, or is a text past TEXT_LIMIT keeps
// the value in force, with a log line.
#include "foundation/SingletonComponent.h"
#include "platform/remoteconfig/RemoteConfigBackend.h"

#include <functional>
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

    static constexpr std::size_t TEXT_LIMIT = 1024;

    // Unlocked-level counts at which the rating prompt may be offered; empty until parsed.
    static std::vector<int> rateLevels;
    // The second network's bidding ad units; empty until parsed.
    static std::vector<std::string> IdsAdmobBidding;

    std::function<void()> OnFetchDone;
    bool isDataFetched = false;

    // 2 when lucky_card_start is below 2, else lucky_card_start + 1.
    static int LUCKY_CARD_START();
    // levelRateData split at "|"; 6, 12, 16 as soon as one piece is not a whole number.
    static void ParseRateLevelData();
    // id_Admob_Bidding without blanks, split at "|" (empty pieces kept); empty text, empty list.
    static void ParseIdAdmobBidding();

    // After fresh values are read (RefrectProperties) or cached ones loaded (LoadCachedData), the
    // derived lists and the game data's remote values are rebuilt.
    void RefrectProperties();
    void LoadCachedData();
    void SaveData();

    // Registers the defaults and starts the run's fetch (called once analytics is ready).
    void InitializeBackend();
    void FetchDataAsync();
    // The fetch's completion, on the main thread.
    void FetchComplete(platform::FetchTaskEnd end);
};
