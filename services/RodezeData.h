#pragma once
// Retention and engagement milestones for the install-attribution service: session count, campaign
// progress and watched-ad counts, each one attribution event named by its token. The three ad
// counters are kept as JSON under the preferences key "RodezeData".
//
// The tokens are settings of the attribution account ("attribution.token.<milestone>"), with the
// account's values as defaults; a token that is not six lowercase letters or digits sends nothing.
// Tokens are never logged.
#include <cstdint>
#include <string>

class RodezeData {
public:
    static constexpr const char* DATA_KEY = "RodezeData";

    std::int32_t banner_ad_success_count = 0;
    std::int32_t force_ad_count = 0;
    std::int32_t reward_ad_count = 0;

    // The shared instance; the first access loads it.
    static RodezeData& Instance();

    // Reads the stored counters (a counter missing, of the wrong kind or out of range keeps its
    // value) and mirrors the ad counts into the analytics user properties.
    void Load();
    void Save() const;

    static void TrackBanner(int count);
    static void TrackRw(int count);
    static void TrackInter(int count);
    // The session count after this start's increment (1 at the first start).
    static void TrackSession(int session);
    static void TrackLevel(int level);

    // The token of a milestone setting, or empty when the setting is not a token.
    static std::string Token(const char* milestone);

private:
    static void Send(const char* milestone);
};
