/*
 * Checks animation clips from single tracks up to files on disk. Tracks built by hand are sampled
 * at, between and outside their keys, with positions blending, rotations turning evenly and flags
 * stepping. A clip then goes through JSON and back, a table of malformed documents must each be
 * refused with a matching reason, and loads from a temporary data folder must log each failure by
 * file name. Every key value travels as a Vector4, whatever the property, so rotations are
 * converted on the way in and out.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/core/Application.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

ClipTrack Track(ClipProperty p, std::vector<float> times, std::vector<Vector4> values) {
    ClipTrack t;
    t.property = p;
    t.times = std::move(times);
    t.values = std::move(values);
    return t;
}

Quaternion Q(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
Vector4 V(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace

TEST(ClipTrack, SamplesKeysExactlyLinearlyBetweenAndHoldsOutside) {
    // The first key is at 0.5, so time 0 tests the hold before it, and 9 the hold after the last.
    // At 0.75, halfway between the first two keys, (0, 0, 0) and (2, 4, -2) give (1, 2, -1).
    ClipTrack t = Track(ClipProperty::LocalPosition, {0.5f, 1.0f, 2.0f}, {{0, 0, 0, 0}, {2, 4, -2, 0}, {2, 0, 0, 0}});
    struct Case {
        float time;
        Vector4 want;
    } cases[] = {
        {0.0f, {0, 0, 0, 0}},    {0.5f, {0, 0, 0, 0}},  {0.75f, {1, 2, -1, 0}}, {1.0f, {2, 4, -2, 0}},
        {1.5f, {2, 2, -1, 0}},   {2.0f, {2, 0, 0, 0}},  {9.0f, {2, 0, 0, 0}},
    };
    for (auto& c : cases) {
        Vector4 got = t.Sample(c.time);
        EXPECT_NEAR(got.x, c.want.x, 1e-5f) << c.time;
        EXPECT_NEAR(got.y, c.want.y, 1e-5f) << c.time;
        EXPECT_NEAR(got.z, c.want.z, 1e-5f) << c.time;
    }
}

TEST(ClipTrack, RotationsTurnAtAnEvenRateAndFlagsHoldUntilTheNextKey) {
    ClipTrack r = Track(ClipProperty::LocalRotation, {0, 1}, {V(Quaternion::identity()), V(Quaternion::Euler(0, 90, 0))});
    EXPECT_NEAR(Quaternion::Angle(Q(r.Sample(0.5f)), Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
    // The midpoint alone would not prove an even rate: a normalised linear blend also gives 45
    // degrees there, but about 21.6 instead of 22.5 at a quarter, outside the tolerance.
    EXPECT_NEAR(Quaternion::Angle(Q(r.Sample(0.25f)), Quaternion::Euler(0, 22.5f, 0)), 0.0f, 0.05f);
    // Blending would give 0.99 just before the second key; a flag must still read 0.
    ClipTrack a = Track(ClipProperty::Active, {0, 1}, {{0, 0, 0, 0}, {1, 0, 0, 0}});
    EXPECT_EQ(a.Sample(0.99f).x, 0.0f);
    EXPECT_EQ(a.Sample(1.0f).x, 1.0f);
}

TEST(AnimationClipFile, WritesAndReadsBackTheSameClip) {
    AnimationClip clip;
    clip.name = "Wave";
    clip.wrapMode = WrapMode::PingPong;
    clip.frameRate = 15;
    clip.AddTrack("Arm", ClipProperty::LocalRotation, {0, 0.5f}, {V(Quaternion::identity()), V(Quaternion::Euler(10, 20, 30))});
    clip.AddTrack("Arm/Hand", ClipProperty::LocalPosition, {0, 0.5f}, {{0, 1, 0, 0}, {1, 1, 0, 0}});
    // This track has its own key times, unlike the two above, and its last key at 1.5 gives the
    // clip its expected length.
    clip.AddTrack("Panel", ClipProperty::Alpha, {0, 0.25f, 1.5f}, {{0, 0, 0, 0}, {1, 0, 0, 0}, {0.5f, 0, 0, 0}});
    std::string why;
    auto back = AnimationClip::FromJson(clip.ToJson(), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->name, "Wave");
    EXPECT_EQ(back->wrapMode, WrapMode::PingPong);
    EXPECT_FLOAT_EQ(back->length, 1.5f);
    ASSERT_EQ(back->tracks.size(), 3u);
    EXPECT_EQ(back->tracks[1].path, "Arm/Hand");
    // Exact comparison works because these times have exact binary float values.
    EXPECT_EQ(back->tracks[2].times, (std::vector<float>{0, 0.25f, 1.5f}));
    EXPECT_NEAR(Quaternion::Angle(Q(back->tracks[0].values[1]), Quaternion::Euler(10, 20, 30)), 0.0f, 0.01f);
    // The shared key list is written once, at clip level.
    EXPECT_TRUE(clip.ToJson().contains("times"));
}

TEST(AnimationClipFile, ABrokenClipIsRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"([1, 2])", "not a JSON object"},
        {R"({"name": "A"})", "tracks"},
        {R"({"tracks": [{"path": "x", "property": "colour", "times": [0], "values": [1]}]})", "unknown property"},
        {R"({"tracks": [{"property": "position", "times": [0, 1], "values": [[0, 0, 0]]}]})", "1 values for 2 key times"},
        {R"({"tracks": [{"property": "position", "times": [1, 0], "values": [[0,0,0], [0,0,0]]}]})", "rising"},
        {R"({"tracks": [{"property": "position", "values": [[0, 0, 0]]}]})", "no key times"},
        {R"({"tracks": [{"property": "rotation", "times": [0], "values": [[0, 0, 0]]}]})", "4 numbers"},
        {R"({"tracks": [{"property": "rotation", "times": [0], "values": [[0, 0, 0, 0]]}]})", "zero rotation"},
        {R"({"wrapMode": "Sometimes", "tracks": []})", "wrapMode"},
        {R"({"tracks": [{"property": "alpha", "times": [0, 1e300], "values": [0, 1]}]})", "rising list"},
        {R"({"tracks": [{"property": "scale", "times": [0], "values": [[1, 1e300, 1]]}]})", "3 numbers"},
        {R"({"length": -1, "tracks": []})", "bad length"},
    };
    for (auto& c : cases) {
        std::string why;
        // Each text must be valid JSON syntax, since parse throws otherwise; the refusal has to
        // come from FromJson. The 1e300 entries parse as doubles but exceed the float range.
        EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(c.json), &why)) << c.json;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.json << " -> " << why;
    }
}

TEST(AnimationClipFile, AMissingOrBrokenFileIsLoggedByNameOnce) {
    engine::testing::TestWorld tw;
    // The data path outlives this test, so it is kept here and put back at the end.
    const std::string assets = Application::dataPath();
    engine::testing::TempDir dir;
    Application::SetDataPath(dir.path());
    std::filesystem::create_directories(dir.path() + "/Animations");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loads.
    std::ofstream(dir.path() + "/Animations/Bad.json") << "{\"tracks\": [ oops";
    engine::testing::LogCapture log;
    EXPECT_FALSE(AnimationClip::Load("Animations/Gone.json"));
    EXPECT_FALSE(AnimationClip::Load("Animations/Bad.json"));
    // The repeated load must fail again without adding a second log line.
    EXPECT_FALSE(AnimationClip::Load("Animations/Bad.json"));
    EXPECT_EQ(log.Count("Animations/Gone.json is missing"), 1);
    EXPECT_EQ(log.Count("Animations/Bad.json is broken"), 1);
    AnimationClip::UnloadAll();
    Application::SetDataPath(assets);
}
