// Attribution milestones: which counts send which token, the ad counters' stored form, and the
// tokens as settings.
#include "support/AnalyticsCapture.h"
#include "engine/testing/TestWorld.h"
#include "platform/attribution/Attribution.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/Settings.h"
#include "services/RodezeData.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Puts a recording attribution backend in place of the real one, so that a test can read back the
// tokens in the order they were sent. The Track calls are static and find the backend through the
// shared instance, and tokens can be overridden through the settings. TearDown undoes both,
// because an override would otherwise change the tokens in later tests.
class Milestones : public ::testing::Test {
protected:
    void SetUp() override { platform::Attribution::SetInstance(attribution); }
    void TearDown() override {
        platform::Attribution::SetInstance(nullptr);
        platform::Settings::Reload();
    }
    engine::testing::TestWorld world;
    std::shared_ptr<platform::RecordingAttribution> attribution = std::make_shared<platform::RecordingAttribution>();
};

TEST_F(Milestones, EachOperationSendsItsTokenForItsCountsOnly) {
    struct Case {
        // The operations share one signature, so a plain function pointer lets a single table
        // cover them all.
        void (*track)(int);
        int count;
        const char* token;  // null: nothing is sent
    };
    // Counts match exactly and are not thresholds: an interstitial count of 4 sends nothing
    // although 3 has a token, and neither does 21, which is past the last one. A level milestone
    // answers to two counts, such as 3 and 10, and the level tokens are the same as those of
    // sessions 1, 3 and 5.
    const Case cases[] = {
        {RodezeData::TrackBanner, 15, "qa41kd"}, {RodezeData::TrackBanner, 10, "zt05pe"},
        {RodezeData::TrackBanner, 5, nullptr},   {RodezeData::TrackBanner, 0, nullptr},
        {RodezeData::TrackRw, 1, "cj58ru"},      {RodezeData::TrackRw, 3, "hx72bn"},
        {RodezeData::TrackRw, 5, "wd36fm"},      {RodezeData::TrackRw, 2, nullptr},
        {RodezeData::TrackInter, 3, "ek14tz"},   {RodezeData::TrackInter, 5, "fy85nc"},
        {RodezeData::TrackInter, 10, "ro49gx"},  {RodezeData::TrackInter, 15, "pu93xa"},
        {RodezeData::TrackInter, 17, "mb27lq"},  {RodezeData::TrackInter, 20, "td60hv"},
        {RodezeData::TrackInter, 4, nullptr},    {RodezeData::TrackInter, 21, nullptr},
        {RodezeData::TrackSession, 1, "kl03wp"}, {RodezeData::TrackSession, 3, "dq13mz"},
        {RodezeData::TrackSession, 5, "lc92ty"}, {RodezeData::TrackSession, 7, "nz64ek"},
        {RodezeData::TrackSession, 8, "ba21qt"}, {RodezeData::TrackSession, 9, "sg76dm"},
        {RodezeData::TrackSession, 10, "ow57ba"}, {RodezeData::TrackSession, 11, "ux38fh"},
        {RodezeData::TrackSession, 2, nullptr},  {RodezeData::TrackSession, 12, nullptr},
        {RodezeData::TrackLevel, 3, "kl03wp"},   {RodezeData::TrackLevel, 10, "kl03wp"},
        {RodezeData::TrackLevel, 5, "dq13mz"},   {RodezeData::TrackLevel, 15, "dq13mz"},
        {RodezeData::TrackLevel, 7, "lc92ty"},   {RodezeData::TrackLevel, 20, "lc92ty"},
        {RodezeData::TrackLevel, 1, nullptr},    {RodezeData::TrackLevel, 4, nullptr},
        {RodezeData::TrackLevel, -1, nullptr},
    };
    for (const Case& c : cases) {
        // Empties the record, so that each row sees only its own call.
        attribution->Clear();
        c.track(c.count);
        // A null token becomes an empty list, so the same comparison also proves that nothing was
        // sent.
        const std::vector<std::string> want = c.token ? std::vector<std::string>{c.token} : std::vector<std::string>{};
        EXPECT_EQ(attribution->tokens(), want) << "count " << c.count << " token " << (c.token ? c.token : "none");
    }
}

TEST_F(Milestones, AdCountsSetTheirUserPropertiesWhetherOrNotAMilestoneGoesOut) {
    // The capture is set up before the calls, since it has to be in place when the properties are
    // set.
    testsupport::AnalyticsCapture capture(world);
    // 4 is no milestone for interstitials and 3 is one for rewarded ads. Both set their property,
    // but only the second sends a token.
    RodezeData::TrackInter(4);
    RodezeData::TrackRw(3);
    // Properties are read from what the backend has written, so pending lines are flushed first.
    capture.backend().Flush();
    std::vector<std::string> properties;
    for (const auto& line : capture.Properties())
        properties.push_back(line["name"].get<std::string>() + "=" + line["value"].get<std::string>());
    EXPECT_EQ(properties, (std::vector<std::string>{"monet_inter_impression=4", "monet_reward_impression=3"}));
    EXPECT_EQ(attribution->tokens(), std::vector<std::string>{"hx72bn"});
}

TEST_F(Milestones, TokensAreSettingsAndABadOneSendsNothing) {
    // The setting wins over the built-in token: level 10 would otherwise send kl03wp.
    platform::Settings::Set("attribution.token.progress1", "ab12cd");
    RodezeData::TrackLevel(10);
    // Upper case, five characters, seven characters, a hyphen and an empty text. The accepted
    // token in this test has six lower-case letters or digits.
    for (const char* bad : {"AB12CD", "ab12c", "ab12cd7", "ab-2cd", ""}) {
        platform::Settings::Set("attribution.token.session7", bad);
        RodezeData::TrackSession(7);
    }
    // Only the valid token was sent. A bad setting does not fall back to the built-in session
    // token, it suppresses the event.
    EXPECT_EQ(attribution->tokens(), std::vector<std::string>{"ab12cd"});
}

TEST_F(Milestones, StoredCountersReadBackAndBadFieldsKeepTheirValues) {
    RodezeData data;
    data.banner_ad_success_count = 4;
    data.force_ad_count = 9;
    data.reward_ad_count = 2;
    data.Save();
    // The exact text is compared, so renaming a field or changing the order breaks this test and,
    // for a renamed field, the reading of counters already stored.
    EXPECT_EQ(platform::PlayerPrefs::GetString(RodezeData::DATA_KEY),
              R"({"banner_ad_success_count":4,"force_ad_count":9,"reward_ad_count":2})");
    // A second object makes sure that the values come from the preferences and not from the object
    // that saved them.
    RodezeData read;
    read.Load();
    EXPECT_EQ(read.banner_ad_success_count, 4);
    EXPECT_EQ(read.force_ad_count, 9);
    EXPECT_EQ(read.reward_ad_count, 2);

    platform::PlayerPrefs::SetString(RodezeData::DATA_KEY,
                                     R"({"banner_ad_success_count":"7","force_ad_count":99999999999,"reward_ad_count":5})");
    // Loads over the values 4, 9 and 2 from before. A number written as text and one too large for
    // an int leave their fields alone, while the sound 5 is still taken, so one bad field does not
    // spoil the others.
    read.Load();
    EXPECT_EQ(read.banner_ad_success_count, 4);
    EXPECT_EQ(read.force_ad_count, 9);
    EXPECT_EQ(read.reward_ad_count, 5);

    platform::PlayerPrefs::SetString(RodezeData::DATA_KEY, "not json");
    // Text that cannot be parsed changes nothing, so the 5 from the previous load remains.
    read.Load();
    EXPECT_EQ(read.reward_ad_count, 5);
}

TEST(JsonLinesAttribution, WritesEventsAndRevenueToTheDataFolder) {
    // Declared before the backend, because the world provides the data folder the backend writes
    // to and must outlive it.
    engine::testing::TestWorld world;
    platform::JsonLinesAttribution backend;
    backend.TrackEvent({"kl03wp"});
    backend.TrackAdRevenue({"applovin_max", 0.004, "USD", "sim", "unit-1", "finish_game_1"});
    // The file is read while the backend is still alive, so both lines must have reached the disk
    // by the time the calls return.
    std::ifstream in(backend.filePath());
    std::string first, second;
    // One JSON object per line, in the order of the calls. The ASSERTs stop the test before a
    // missing line is parsed, which would throw.
    ASSERT_TRUE(std::getline(in, first));
    ASSERT_TRUE(std::getline(in, second));
    const auto a = nlohmann::json::parse(first);
    const auto b = nlohmann::json::parse(second);
    EXPECT_EQ(a["kind"], "event");
    EXPECT_EQ(a["token"], "kl03wp");
    EXPECT_EQ(b["kind"], "ad_revenue");
    // The amount must survive the way through text and back without losing precision that matters
    // to a double comparison.
    EXPECT_DOUBLE_EQ(b["revenue"].get<double>(), 0.004);
    EXPECT_EQ(b["placement"], "finish_game_1");
}

}  // namespace
