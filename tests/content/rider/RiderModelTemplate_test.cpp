/*
 * Checks the rider model built from code against its bone table, its animation clips and its
 * recorded motions. Each test gets a fresh model from the fixture, which registers the templates,
 * instantiates one by name and hands back its model component. The bone order is what ties the
 * parts together: the model's bone list, the clip tracks and the motion frames must all cover the
 * same 31 bones. Clips are held in static storage shared by the tests, so the fixture unloads them
 * around each one. Changes to the suit are checked after a world step, since the other body parts
 * take them over there.
 */
#include "content/rider/RiderSkeleton.h"
#include "content/rider/RiderTemplate.h"
#include "vehicle/BipDatas.h"
#include "vehicle/RiderModel.h"

#include "engine/anim/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Resources.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace engine;

namespace {

// Clips are dropped both before and after a test, so one that loads them from another data folder
// neither sees earlier clips nor leaves its own behind. The destructor's body runs before the
// members are destroyed, so the unloading happens while the test world still exists.
class RiderContent : public ::testing::Test {
protected:
    RiderContent() { AnimationClip::UnloadAll(); }
    ~RiderContent() override { AnimationClip::UnloadAll(); }
    // Registers the templates first, since the model is looked up by its path in them. Returns
    // null if nothing could be instantiated, so callers that need a clear failure assert on the
    // result.
    RiderModel* Make(const std::string& name = "RiderLeo") {
        content::RegisterRiderTemplates();
        GameObject* go = Object::Instantiate(Resources::LoadTemplate(std::string(content::RIDER_MODEL_FOLDER) + "/" + name));
        return go ? go->GetComponent<RiderModel>() : nullptr;
    }
    engine::testing::TestWorld tw;
};

struct BonePose {
    Vector3 position;
    Quaternion rotation;
};

// Copies the local values in the order of the bone list. Two results can therefore be compared
// index by index, and later steps do not change one already taken.
std::vector<BonePose> Pose(const RiderModel& m) {
    std::vector<BonePose> out;
    for (auto& b : m.bip.bips) out.push_back({b->localPosition(), b->localRotation()});
    return out;
}

}  // namespace

// Builds every look in turn and compares its bones with the table by index, because code that
// poses the rider addresses bones by number.
TEST_F(RiderContent, EveryCatalogueRiderHasAModelWithTheBoneTableInOrder) {
    for (const auto& look : content::RiderLooks()) {
        RiderModel* m = Make(look.name);
        ASSERT_TRUE(m) << look.name;
        EXPECT_EQ(m->gameObject()->name(), look.name);
        ASSERT_EQ(m->bip.bips.size(), 31u);
        for (int i = 0; i < 31; ++i) {
            Transform* bone = m->bip.bips[static_cast<size_t>(i)];
            EXPECT_EQ(bone->gameObject()->name(), content::RiderBones()[static_cast<size_t>(i)].name);
            // A matching name is not enough: following the table's path from the sub-root must
            // reach the very same transform, which also proves that the bone hangs under the right
            // parent.
            EXPECT_EQ(m->subRoot->Find(content::RiderBonePath(i)), bone) << content::RiderBonePath(i);
            // A shaped part on every bone below the root.
            if (i > 0) {
                EXPECT_TRUE(bone->GetComponentInChildren<MeshRenderer>()) << bone->gameObject()->name();
            }
        }
        EXPECT_EQ(m->root.get(), m->transform());
        EXPECT_TRUE(m->clipPlayer());
        EXPECT_FALSE(m->helmet);
        Transform* shadow = m->transform()->Find("Shadow");
        ASSERT_TRUE(shadow);
        EXPECT_FALSE(shadow->gameObject()->activeSelf()) << "shown only beside the bike";
    }
}

// Follows a material change from the suit part to the rest of the body, first for a shared
// material and then for the suit's own faded copy.
TEST_F(RiderContent, TheSuitDressesTheBodyAndTheHelmetAnchorSitsOnTheHead) {
    RiderModel* m = Make();
    ASSERT_TRUE(m && m->suit && m->helmetPosition);
    EXPECT_EQ(m->helmetPosition->parent(), m->bip.bips[BipManager::BIP_HEAD].get());
    auto* suit = m->suit->GetComponent<Renderer>();
    ASSERT_TRUE(suit);
    EXPECT_FLOAT_EQ(suit->sharedMaterial()->GetFloat("_Alpha"), 1.0f);

    auto original = suit->sharedMaterial();
    // The parts are collected before the change, while the shared material still marks them;
    // afterwards that pointer would no longer find them.
    std::vector<Renderer*> suited;
    for (auto* r : m->GetComponentsInChildren<Renderer>())
        if (r->sharedMaterial() == original) suited.push_back(r);
    EXPECT_EQ(suited.size(), 14u) << "hips, torso, arms and legs";
    auto dressed = std::make_shared<Material>(Shader::Default(), "Racer Blue");
    suit->SetSharedMaterial(dressed);
    tw.Step();
    for (auto* r : suited) EXPECT_EQ(r->sharedMaterial(), dressed) << r->gameObject()->name();
    // The player's own copy, faded by the respawn flicker, reaches the whole body too.
    suit->material()->SetFloat("_Alpha", 0.3f);
    tw.Step();
    Transform* thigh = m->bip.bips[BipManager::BIP_L_THIGH]->Find("Left Thigh");
    ASSERT_TRUE(thigh);
    EXPECT_FLOAT_EQ(thigh->GetComponent<Renderer>()->sharedMaterial()->GetFloat("_Alpha"), 0.3f);
    EXPECT_TRUE(Shader::Find("Rider/Player"));
}

// A copy must be complete in itself: what it refers to has to lie in its own hierarchy, while
// shared looks such as the suit's material carry over.
TEST_F(RiderContent, ARaceCopyWearsTheOriginalsSuitAndHelmet) {
    RiderModel* original = Make();
    auto dressed = std::make_shared<Material>(Shader::Default(), "Racer Blue");
    original->suit->GetComponent<Renderer>()->SetSharedMaterial(dressed);
    auto* helmet = GameObject::Create("Helmet Racer Blue", original->helmetPosition);
    helmet->AddComponent<MeshFilter>();
    helmet->AddComponent<MeshRenderer>();
    original->helmet = helmet;
    // Switched off before copying, because the copy is expected to take over the inactive state.
    original->gameObject()->SetActive(false);

    RiderModel* copy = Object::Instantiate(original->gameObject())->GetComponent<RiderModel>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, original);
    EXPECT_FALSE(copy->gameObject()->activeSelf()) << "hidden like the original until it is placed";
    ASSERT_EQ(copy->bip.bips.size(), 31u);
    // If a bone reference still led to the original, posing the copy would move the original's
    // body instead.
    for (int i = 0; i < 31; ++i) EXPECT_TRUE(copy->bip.bips[static_cast<size_t>(i)]->IsChildOf(copy->transform())) << i;
    EXPECT_EQ(copy->subRoot->parent(), copy->transform());
    EXPECT_TRUE(copy->clipPlayer()->GetClip("Start"));
    EXPECT_EQ(copy->suit->GetComponent<Renderer>()->sharedMaterial(), dressed);
    ASSERT_TRUE(copy->helmet);
    // The helmet is a child object and so must be duplicated with the rider; sharing it would
    // leave one of the two bareheaded.
    EXPECT_NE(copy->helmet.get(), helmet);
    EXPECT_EQ(copy->helmet->name(), "Helmet Racer Blue");
    EXPECT_EQ(copy->helmet->transform()->parent(), copy->helmetPosition.get());
    EXPECT_EQ(original->helmet.get(), helmet);
    // The copy has to be active for the step to reach it; only then is the thigh expected to wear
    // the suit.
    copy->gameObject()->SetActive(true);
    tw.Step();
    EXPECT_EQ(copy->bip.bips[BipManager::BIP_L_THIGH]->Find("Left Thigh")->GetComponent<Renderer>()->sharedMaterial(), dressed);
}

// Each clip must turn and move all the bones at every key, so that playing it leaves no bone in
// the pose of whatever ran before.
TEST_F(RiderContent, EveryNamedClipExistsAndEveryKeyPosesAll31Bones) {
    RiderModel* m = Make();
    Animation* a = m->clipPlayer();
    for (const std::string& name : content::RiderClipNames()) {
        AnimationClip* clip = a->GetClip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length, 0.5f) << name;
        std::set<std::string> rotated, moved;
        // The first track's key count is the measure for the others, so a track with a key missing
        // shows up.
        size_t keys = clip->tracks.front().times.size();
        for (const ClipTrack& t : clip->tracks) {
            EXPECT_EQ(t.times.size(), keys) << name << " " << t.path;
            (t.property == ClipProperty::LocalRotation ? rotated : moved).insert(t.path);
        }
        for (int i = 0; i < 31; ++i) {
            EXPECT_TRUE(rotated.count(content::RiderBonePath(i))) << name << " " << i;
            EXPECT_TRUE(moved.count(content::RiderBonePath(i))) << name << " " << i;
        }
    }
    const char* loops[] = {"Idle Base1", "Idle Base5", "Idle Loop", "Reverse"};
    for (const char* n : loops) EXPECT_EQ(a->GetClip(n)->wrapMode, WrapMode::Loop) << n;
    EXPECT_EQ(a->GetClip("Start")->wrapMode, WrapMode::Once);
    EXPECT_EQ(a->GetClip("Idle6")->wrapMode, WrapMode::Once);
}

// With 30 frames of 31 bones, each motion holds 930 bone entries; a short frame would leave some
// bones without data.
TEST_F(RiderContent, EveryNamedMotionExistsWith31BonesInEveryFrame) {
    BipDatas* d = BipDatas::instance();
    ASSERT_TRUE(d);
    for (const std::string& name : content::RiderMotionNames()) {
        auto m = d->GetMotion(name);
        ASSERT_TRUE(m) << name;
        EXPECT_EQ(m->frameCount(), 30) << name;
        for (const auto& f : m->bipFrames) EXPECT_EQ(f.bipDatas.size(), 31u) << name;
    }
}

// The clip and the motion that follows it come from separate sources, so their poses are compared
// bone by bone; a difference would show as a jerk when the rider changes over.
TEST_F(RiderContent, TheStartClipEndsOnTheMotionTheRiderSnapsToAfterIt) {
    RiderModel* m = Make();
    ASSERT_TRUE(m->clipPlayer()->Play("Start"));
    tw.StepSeconds(2.5f);
    EXPECT_FALSE(m->clipPlayer()->IsPlaying("Start"));
    // Taken before the motion is mixed in, because that overwrites the same bones. The check above
    // makes sure the clip has ended by now.
    auto after = Pose(*m);
    m->bip.SetBaseMotion(BipDatas::instance()->GetMotion("Hang Off Right Leg Down"));
    m->bip.MixMotion(1.0f);
    auto snapped = Pose(*m);
    for (int i = 0; i < 31; ++i) {
        // Within a millimetre in position and half a degree in rotation, which leaves room for
        // rounding but not for a visible jump.
        EXPECT_LT((after[i].position - snapped[i].position).magnitude(), 1e-3f) << i;
        EXPECT_LT(Quaternion::Angle(after[i].rotation, snapped[i].rotation), 0.5f) << i;
    }
}

// Points the data path at a nearly empty folder, so that one clip file is malformed and the others
// are absent, then shows that the model is still built and that asking for those clips leaves its
// bones alone.
TEST_F(RiderContent, AMissingOrBrokenClipIsLoggedByNameAndTheRiderStaysInItsBindPose) {
    const std::string assets = Application::dataPath();
    engine::testing::TempDir dir;
    Application::SetDataPath(dir.path());
    std::filesystem::create_directories(dir.path() + "/" + content::RIDER_CLIP_FOLDER);
    // The text is valid JSON, but its tracks are a number, so this covers wrong content and not a
    // parse error. The temporary stream closes at the end of the statement, so the file is
    // complete before the model loads it.
    std::ofstream(dir.path() + "/" + content::RiderClipFile("Start")) << "{\"name\": \"Start\", \"tracks\": 3}";
    engine::testing::LogCapture log;
    RiderModel* m = Make();
    ASSERT_TRUE(m);
    EXPECT_TRUE(log.Contains("Animations/Rider/Start.json is broken"));
    EXPECT_TRUE(log.Contains("Animations/Rider/Reverse.json is missing"));
    EXPECT_TRUE(log.Contains("Animations/Rider/Idle6.json is missing"));
    auto bind = Pose(*m);
    EXPECT_FALSE(m->clipPlayer()->Play("Start"));
    // Fading to an absent clip must do no more than playing one, so thirty steps follow to give
    // any stray motion time to show.
    m->clipPlayer()->CrossFade("Idle Base1");
    tw.Step(30);
    auto now = Pose(*m);
    for (int i = 0; i < 31; ++i) {
        EXPECT_EQ(now[i].position, content::RiderBones()[static_cast<size_t>(i)].position) << i;
        EXPECT_EQ(now[i].rotation, Quaternion::identity()) << i;
        EXPECT_EQ(now[i].position, bind[i].position);
    }
    // Unloaded before the real path returns, so that nothing read from the temporary folder is
    // kept for it.
    AnimationClip::UnloadAll();
    Application::SetDataPath(assets);
}
