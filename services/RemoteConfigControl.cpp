/*
 * Keeps the tunable values in static fields and replaces them from a remote fetch or, after a
 * failed one, from the platform preferences. InitializeBackend registers defaults and starts
 * FetchDataAsync; FetchComplete then activates fetched data and runs RefrectProperties, or may
 * load the cache, and OnFetchDone is called at the end. Both sources pass through the same Accept
 * functions, which leave a field untouched when they refuse a value. The texts must be in place
 * before the Parse methods and GameData's ParseData rebuild what is derived from them, and backend
 * answers are moved to the game thread before they touch a field.
 */
#include "services/RemoteConfigControl.h"

#include "data/GameData.h"
#include "engine/core/Debug.h"

#include "foundation/RunOnGameThread.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/IAAController.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>

// These initial values stay in force until a fetch or the cache replaces them, and
// InitializeBackend hands several of them to the backend as defaults.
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
std::vector<std::string> RemoteConfigControl::IdsAdmobBidding;

// The result is never below 2: 1 gives 2, 2 gives 3 and the initial 3 gives 4.
int RemoteConfigControl::LUCKY_CARD_START() {
    if (lucky_card_start < 2) return 2;
    // A start at the very top of the range stays there instead of wrapping to a negative level.
    int start = 0;
    return __builtin_add_overflow(lucky_card_start, 1, &start) ? std::numeric_limits<int>::max() : start;
}

namespace {
// Gives one piece more than there are bars and keeps empty pieces: "a||b" gives "a", "" and "b",
// and an empty text gives one empty piece, not an empty list.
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
        // std::from_chars accepts a minus sign but no plus, so a leading plus is dropped first.
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        int n = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // Comparing end with the end of the piece refuses trailing characters, as in "12a", and a
        // number too large for int is reported through ec. std::from_chars does not skip blanks,
        // so "6| 12" fails too.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
            // One bad piece replaces the whole list, including numbers already added: "5|x|20"
            // gives 6, 12, 16.
            rateLevels = {6, 12, 16};
            return;
        }
        rateLevels.push_back(n);
    }
}

void RemoteConfigControl::ParseIdAdmobBidding() {
    IdsAdmobBidding.clear();
    // Without this return splitBars would give a list holding one empty id.
    if (id_Admob_Bidding.empty()) return;
    std::string compact;
    for (char c : id_Admob_Bidding)
        if (c != ' ') compact += c;
    IdsAdmobBidding = splitBars(compact);
}

namespace {

platform::RemoteConfigBackend& Backend() { return platform::RemoteConfigBackend::Instance(); }

// Unix seconds as a UTC date and time.
std::string TimeText(double unixSeconds) {
    // Converting NaN or infinity to an integer type is undefined, so such a time is printed as
    // 1970-01-01 00:00:00.
    if (!std::isfinite(unixSeconds)) unixSeconds = 0;
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

void Refused(const char* key, const char* why) {
    engine::Debug::LogWarningFormat("[RemoteConfigControl] \"{}\" {}; the value in force stays", key, why);
}

// The checks every value passes before it is put in force, whether it came from the server or the
// preferences cache.
void AcceptInt(const char* key, std::optional<long long> value, int& field, bool nonNegative) {
    // The range is checked on the wide type before the cast, so 3000000000 is refused instead of
    // turning into another number. An empty optional must be tested first, as reading it is
    // undefined.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return Refused(key, "is not a 32-bit whole number");
    if (nonNegative && *value < 0) return Refused(key, "is negative");
    field = static_cast<int>(*value);
}

void AcceptFloat(const char* key, std::optional<double> value, float& field, bool nonNegative) {
    // The comparison with float's largest value comes before the cast because converting a double
    // beyond float's range is undefined: 1e39 is finite as a double but does not fit a float.
    if (!value || !std::isfinite(*value) || std::fabs(*value) > std::numeric_limits<float>::max())
        return Refused(key, "is not a finite real");
    if (nonNegative && *value < 0) return Refused(key, "is negative");
    field = static_cast<float>(*value);
}

void AcceptText(const char* key, std::string value, std::string& field) {
    if (value.size() > RemoteConfigControl::TEXT_LIMIT) return Refused(key, "is longer than its limit");
    field = std::move(value);
}

void ReadInt(const char* key, int& field, bool nonNegative = false) {
    AcceptInt(key, Backend().GetValue(key).AsLong(), field, nonNegative);
}

void ReadFloat(const char* key, float& field, bool nonNegative = false) {
    AcceptFloat(key, Backend().GetValue(key).AsDouble(), field, nonNegative);
}

void ReadText(const char* key, std::string& field) { AcceptText(key, Backend().GetValue(key).StringValue(), field); }

// The preferences cache: an absent key gives the fallback, a cached value passes the same checks.
void CachedInt(const char* key, int& field, int fallback, bool nonNegative = false) {
    // An absent key still writes the field. A caller that passes the field itself as fallback
    // keeps the current value, while a constant such as 3 puts that constant back.
    if (!platform::PlayerPrefs::HasKey(key)) {
        field = fallback;
        return;
    }
    AcceptInt(key, platform::PlayerPrefs::GetInt(key, fallback), field, nonNegative);
}

void CachedFloat(const char* key, float& field, bool nonNegative = false) {
    if (!platform::PlayerPrefs::HasKey(key)) return;
    AcceptFloat(key, platform::PlayerPrefs::GetFloat(key, field), field, nonNegative);
}

void CachedText(const char* key, std::string& field) {
    if (!platform::PlayerPrefs::HasKey(key)) return;
    AcceptText(key, platform::PlayerPrefs::GetString(key, field), field);
}

}  // namespace

void RemoteConfigControl::InitializeBackend() {
    using platform::RemoteValue;
    // The defaults are the fields' contents at this call, so a field changed earlier registers its
    // changed value.
    Backend().SetDefaultsAsync({
        {"interstitialAds_Interval", RemoteValue(static_cast<long long>(interstitialAds_Interval))},
        {"interstitialAds_MinLevel", RemoteValue(static_cast<long long>(interstitialAds_MinLevel))},
        {"taichi_Threshold", RemoteValue(static_cast<double>(taichi_Threshold))},
        {"levelRateData", RemoteValue(levelRateData)},
        {"id_Admob_Bidding", RemoteValue(id_Admob_Bidding)},
        {"ai_map_balance", RemoteValue(ai_map_balance)},
        {"respawn_immunitytime", RemoteValue(static_cast<double>(respawn_immunitytime))},
        {"inter_per_crash", RemoteValue(static_cast<long long>(inter_per_crash))},
        {"inter_crash_max", RemoteValue(static_cast<long long>(inter_crash_max))},
        {"require_internet", RemoteValue(static_cast<long long>(require_internet))},
        {"level_require_internet", RemoteValue(static_cast<long long>(level_require_internet))},
        {"use_bid_floor", RemoteValue(static_cast<long long>(use_bid_floor))},
    });
    engine::Debug::Log("RemoteConfig configured and ready!");
    FetchDataAsync();
}

void RemoteConfigControl::FetchDataAsync() {
    engine::Debug::Log("Fetching data...");
    // The answer can arrive after this component is gone, so the callbacks hold a reference that
    // is tested on the game thread instead of a plain this.
    engine::Ref<RemoteConfigControl> self(this);
    Backend().FetchAsync(0, [self](platform::FetchTaskEnd end) {
        // The backend answers on its own thread; values change on the main thread only.
        RunOnGameThread::Run([self, end] {
            if (RemoteConfigControl* control = self.get()) control->FetchComplete(end);
        });
    });
}

void RemoteConfigControl::FetchComplete(platform::FetchTaskEnd end) {
    // This switch only logs how the task ended; what happens next depends on lastFetchStatus
    // below.
    switch (end) {
        case platform::FetchTaskEnd::Canceled: engine::Debug::Log("Fetch canceled."); break;
        case platform::FetchTaskEnd::Faulted: engine::Debug::Log("Fetch encountered an error."); break;
        case platform::FetchTaskEnd::Completed: engine::Debug::Log("Fetch completed successfully!"); break;
    }
    platform::RemoteConfigBackend& backend = Backend();
    switch (backend.lastFetchStatus()) {
        case platform::LastFetchStatus::Pending:
            engine::Debug::Log("Latest Fetch call still pending.");
            break;
        case platform::LastFetchStatus::Failure:
            if (backend.lastFetchFailureReason() == platform::FetchFailureReason::Throttled) {
                engine::Debug::Log("Fetch throttled until " + TimeText(backend.throttledEndTime()));
                LoadCachedData();
            } else if (backend.lastFetchFailureReason() == platform::FetchFailureReason::Error) {
                engine::Debug::Log("Fetch failed for unknown reason");
                LoadCachedData();
            }
            break;
        case platform::LastFetchStatus::Success: {
            engine::Ref<RemoteConfigControl> self(this);
            backend.ActivateAsync([self] {
                RunOnGameThread::Run([self] {
                    RemoteConfigControl* control = self.get();
                    if (!control) return;
                    engine::Debug::Log("Remote data loaded and ready (last fetch time " +
                                       TimeText(Backend().fetchTime()) + ").");
                    control->RefrectProperties();
                    if (control->OnFetchDone) control->OnFetchDone();
                });
            });
            // Activation may still be running here, so this return skips the OnFetchDone call at
            // the end; the callback above makes that call once the values are in place.
            return;
        }
    }
    if (OnFetchDone) OnFetchDone();
}

// Reads backend values into their fields, rebuilds what depends on them and caches the result. A
// refused value leaves its field as it was and SaveData then stores that older value, so the cache
// holds what is in force, not the raw answer.
void RemoteConfigControl::RefrectProperties() {
    ReadInt("interstitialAds_Interval", interstitialAds_Interval, true);
    ReadInt("interstitialAds_MinLevel", interstitialAds_MinLevel);
    ReadFloat("taichi_Threshold", taichi_Threshold);
    ReadText("id_Admob_Bidding", id_Admob_Bidding);
    ReadInt("require_internet", require_internet);
    ReadInt("level_require_internet", level_require_internet);
    ReadInt("lucky_card_start", lucky_card_start);
    ReadText("ai_map_balance", ai_map_balance);
    ReadFloat("respawn_immunitytime", respawn_immunitytime, true);
    // Negative values must stay allowed here, since the initial value is -1.
    ReadInt("inter_crash_max", inter_crash_max);
    ReadInt("use_bid_floor", use_bid_floor);
    // The parsing works on the text fields, so it has to follow the reads above, and ParseData
    // runs once both lists are rebuilt.
    ParseRateLevelData();
    ParseIdAdmobBidding();
    if (GameData* data = GameData::instance()) data->ParseData();
    using InAppAdvertising::IAAController;
    // Needs use_bid_floor to be exactly 1 and DoneInitMAX to be set already; the flag set below
    // keeps a later refresh from loading a second time.
    if (use_bid_floor == 1 && IAAController::DoneInitMAX && !IAAController::DoneLoadAdsBidFloor) {
        IAAController::LoadAdsBidFloor();
        IAAController::DoneLoadAdsBidFloor = true;
    }
    SaveData();
    isDataFetched = true;
}

// The keys must match those in LoadCachedData, and each value must be stored as the kind that is
// read back there. A field added here needs its line there too.
void RemoteConfigControl::SaveData() {
    using platform::PlayerPrefs;
    PlayerPrefs::SetInt("interstitialAds_Interval", interstitialAds_Interval);
    PlayerPrefs::SetInt("interstitialAds_MinLevel", interstitialAds_MinLevel);
    PlayerPrefs::SetFloat("taichi_Threshold", taichi_Threshold);
    PlayerPrefs::SetString("levelRateData", levelRateData);
    PlayerPrefs::SetString("id_Admob_Bidding", id_Admob_Bidding);
    PlayerPrefs::SetInt("require_internet", require_internet);
    PlayerPrefs::SetInt("level_require_internet", level_require_internet);
    PlayerPrefs::SetInt("lucky_card_start", lucky_card_start);
    PlayerPrefs::SetInt("use_bid_floor", use_bid_floor);
    PlayerPrefs::SetString("ai_map_balance", ai_map_balance);
    PlayerPrefs::SetFloat("respawn_immunitytime", respawn_immunitytime);
    PlayerPrefs::SetInt("inter_per_crash", inter_per_crash);
    PlayerPrefs::SetInt("inter_crash_max", inter_crash_max);
}

// Does the work of RefrectProperties from the preferences, but saves nothing, starts no bid-floor
// load and leaves isDataFetched as it is.
void RemoteConfigControl::LoadCachedData() {
    CachedInt("interstitialAds_Interval", interstitialAds_Interval, interstitialAds_Interval, true);
    CachedInt("interstitialAds_MinLevel", interstitialAds_MinLevel, interstitialAds_MinLevel);
    CachedFloat("taichi_Threshold", taichi_Threshold);
    CachedText("levelRateData", levelRateData);
    CachedText("id_Admob_Bidding", id_Admob_Bidding);
    CachedInt("require_internet", require_internet, 1);
    CachedInt("level_require_internet", level_require_internet, 3);
    CachedInt("lucky_card_start", lucky_card_start, 3);
    CachedInt("use_bid_floor", use_bid_floor, 0);
    CachedText("ai_map_balance", ai_map_balance);
    CachedFloat("respawn_immunitytime", respawn_immunitytime, true);
    CachedInt("inter_per_crash", inter_per_crash, inter_per_crash);
    CachedInt("inter_crash_max", inter_crash_max, inter_crash_max);
    ParseRateLevelData();
    ParseIdAdmobBidding();
    if (GameData* data = GameData::instance()) data->ParseData();
}
