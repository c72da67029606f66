/*
 * Checks a store of named motions, both in memory and through JSON. Lookup needs the exact name,
 * and adding a motion under a name already present drops the old entry and puts the new one last.
 * A written store must read back with the same values. On reading, a motion with a bad frame is
 * dropped whole and logged by name, while the others still load.
 */
#include "vehicle/BipDatas.h"

#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<BipManager::BipMotion> Named(const std::string& name, int frames) {
    return std::make_shared<BipManager::BipMotion>(name, frames);
}

// Makes rows of seven numbers, one per bone, with x growing by 0.1; callers vary the count to make
// a frame complete or too short.
engine::Json Bones(int count) {
    engine::Json bones = engine::Json::array();
    for (int i = 0; i < count; ++i) bones.push_back({0.1 * i, 0, 0, 0, 0, 0, 1});
    return bones;
}

}  // namespace

TEST(BipDatasAsset, GetsByExactNameAndAddMotionReplacesAtTheEnd) {
    BipDatas d;
    d.AddMotion(Named("Hang Off Left", 1));
    d.AddMotion(Named("Reverse", 2));
    d.AddMotion(Named("Hang Off Right", 3));
    EXPECT_EQ(d.GetMotion("Reverse")->frameCount(), 2);
    EXPECT_FALSE(d.GetMotion("reverse"));
    EXPECT_FALSE(d.GetMotion("Hang Off"));
    // The frame counts work as tags: 7 can only come from the new motion, as the replaced one had
    // 2.
    d.AddMotion(Named("Reverse", 7));
    ASSERT_EQ(d.bipMotions.size(), 3u);
    EXPECT_EQ(d.bipMotions[0]->name, "Hang Off Left");
    EXPECT_EQ(d.bipMotions[1]->name, "Hang Off Right");
    EXPECT_EQ(d.bipMotions[2]->name, "Reverse");
    EXPECT_EQ(d.GetMotion("Reverse")->frameCount(), 7);
}

TEST(BipDatasAsset, ReadsBackWhatItWritesAndLeavesOutBrokenMotionsByName) {
    BipDatas written;
    auto m = Named("Lean", 2);
    // Only the last bone of the last frame is set, so a shift in frame or bone order would show
    // up.
    m->bipFrames[1].bipDatas[30] = BipManager::BipData({1, 2, 3}, engine::Quaternion::Euler(0, 30, 0));
    written.AddMotion(m);
    BipDatas read;
    read.Deserialize(written.ToJson());
    ASSERT_TRUE(read.GetMotion("Lean"));
    const auto& d = read.GetMotion("Lean")->bipFrames[1].bipDatas[30];
    EXPECT_EQ(d.position, engine::Vector3(1, 2, 3));
    EXPECT_EQ(d.rotation, engine::Quaternion::Euler(0, 30, 0));
    EXPECT_NEAR(d.eulerAngles().y, 30.0f, 1e-3f);

    engine::Json j = {{"bipMotions",
                       {{{"name", "Short"}, {"bipFrames", {{{"bipDatas", Bones(30)}}}}},
                        {{"name", "Text"}, {"bipFrames", {{{"bipDatas", engine::Json::array({"x"})}}}}},
                        {{"name", "Good"}, {"bipFrames", {{{"bipDatas", Bones(31)}}, {{"bipDatas", Bones(31)}}}}}}}};
    // A full list of 31 gets this motion past the bone count check, so the all-zero row at bone 4
    // is what stops it.
    j["bipMotions"][1]["bipFrames"][0]["bipDatas"] = Bones(31);
    j["bipMotions"][1]["bipFrames"][0]["bipDatas"][4] = {0, 0, 0, 0, 0, 0, 0};
    engine::testing::LogCapture log;
    BipDatas broken;
    broken.Deserialize(j);
    ASSERT_EQ(broken.bipMotions.size(), 1u);
    EXPECT_EQ(broken.bipMotions[0]->name, "Good");
    EXPECT_EQ(broken.bipMotions[0]->frameCount(), 2);
    EXPECT_TRUE(log.Contains("\"Short\" is left out: frame 0 does not hold 31 bones"));
    EXPECT_TRUE(log.Contains("\"Text\" is left out: frame 0 bone 4"));
}
