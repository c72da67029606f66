/*
 * Plays sounds through an AudioController in a simulated world and checks them from three sides:
 * the handle a play returns, the pooled AudioObject behind it, and the voice the null audio
 * backend keeps for it. The fixture builds the controller and its item table afresh for each test
 * and registers it with AllocInstance. The tests then change items, categories or handles, step
 * the world frame by frame and compare. Frame, clip and fade lengths are chosen so that the
 * expected values can be worked out by hand.
 */
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/testing/TestWorld.h"
#include "foundation/AudioController.h"
#include "foundation/AudioObject.h"
#include "foundation/CTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace engine;
using Item = AudioController::Item;

namespace {

// Clips at 1000 samples per second, so lengths are exact in milliseconds.
std::shared_ptr<AudioClip> Clip(int milliseconds, const char* name = "clip") {
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(milliseconds), 0.1f), 1, 1000);
}

// Volume and pitch ranges, fades and pick mode keep the defaults of Item; a test that needs others
// sets them in ac->items afterwards.
Item MakeItem(const std::string& id, const std::string& category, std::vector<std::shared_ptr<AudioClip>> clips,
              bool loop = false) {
    Item item;
    item.ID = id;
    item.categoryID = category;
    item.clips = std::move(clips);
    item.loop = loop;
    return item;
}

// Tests reach items and categories by index, so the order of the tables in SetUp matters: items 0
// to 4 are Beep, Loop, Chain, Pick and Quiet, and category 0 is Music.
class AudioManager : public ::testing::Test {
protected:
    // 1/64 s frames: exact in binary and under the game clock's 0.017 s cap.
    static constexpr float kFrame = 1.0f / 64.0f;
    engine::testing::TestWorld tw{kFrame};
    AudioController* ac = nullptr;
    std::shared_ptr<AudioClip> a = Clip(50, "a"), b = Clip(60, "b"), c = Clip(70, "c");

    void SetUp() override {
        SceneManager::RegisterScene("A", [](Scene) {});
        SceneManager::LoadScene("A");
        auto* go = GameObject::Create("AudioController");
        ac = go->AddComponent<AudioController>();
        ac->categorys = {{"Music", 0.5f}, {"Effect", 1.0f}};
        ac->items = {
            MakeItem("Beep", "Effect", {a}),
            MakeItem("Loop", "Effect", {Clip(1000)}, true),
            MakeItem("Chain", "Music", {a, b, c}, true),
            MakeItem("Pick", "Effect", {a, b, c}),
            MakeItem("Quiet", "Music", {Clip(5000)}),
            MakeItem("Silent", "Effect", {}),
            MakeItem("Missing", "Effect", {nullptr}),
            MakeItem("Hidden", "Effect", {a}),  // past itemCount
        };
        ac->items[3].pickClipMode = Item::PickClipMode::Random;
        // Quiet is the item with real ranges: user volume 0 to 1 maps to 0.2 to 0.8, and user
        // pitch 0 to 1 maps to 0.5 to 2.0.
        Item& quiet = ac->items[4];
        quiet.minVolume = 0.2f;
        quiet.diffVolume = 0.6f;
        quiet.minPitch = 0.5f;
        quiet.diffPitch = 1.5f;
        // One less than the eight items in the table, which leaves Hidden out of every lookup.
        ac->itemCount = 7;
        // Must come after the tables are filled, because it links each item to its category by a
        // pointer into categorys.
        AudioController::AllocInstance(ac);
        // Count and Values read the recorded calls, so recording has to be on before a test plays
        // anything.
        out().SetRecording(true);
    }

    // The cast is to a reference, so it throws std::bad_cast if another kind of backend is
    // installed.
    NullAudioBackend& out() { return dynamic_cast<NullAudioBackend&>(AudioSystem::instance().backend()); }
    // Gives null for a handle that no longer controls its object. The voice is looked up anew on
    // each call, so a test sees its present state.
    const NullAudioBackend::Voice* voiceOf(const AudioHandle& h) {
        return h ? out().voice(h.get()->audio->voiceId()) : nullptr;
    }
    // Counts the objects in play and the idle ones in the pool alike, so a reused object does not
    // raise the number but a newly made one does.
    int audioObjects() { return static_cast<int>(FindObjectsOfType<AudioObject>(true).size()); }
};

}  // namespace

TEST_F(AudioManager, AllocInstanceRegistersLinksCategoriesAndKeepsTheManager) {
    EXPECT_EQ(AudioController::instance(), ac);
    EXPECT_EQ(ac->gameObject()->scene(), SceneManager::dontDestroyOnLoadScene());
    EXPECT_EQ(ac->IDToBaseItem("Chain")->category, &ac->categorys[0]);
    EXPECT_EQ(ac->IDToBaseItem("Beep")->category, &ac->categorys[1]);
    // poolCount counts slots and pooledObjectCount counts the idle objects in them, so a new pool
    // has slots but no objects.
    EXPECT_EQ(ac->poolCount(), AudioController::DEFAULT_POOL_SIZE);
    EXPECT_EQ(ac->pooledObjectCount(), 0);
}

TEST_F(AudioManager, LookUpIsExactAndStopsAtItemCount) {
    EXPECT_EQ(ac->IDToBaseItem("Beep"), &ac->items[0]);
    EXPECT_EQ(ac->IDToBaseItem("beep"), nullptr);
    EXPECT_EQ(ac->IDToBaseItem("Hidden"), nullptr);
    EXPECT_EQ(ac->IDToBaseItem(""), nullptr);
}

TEST_F(AudioManager, CategoryLinksTakeTheLaterOfTwoWithOneIDAndReportUnknownOnes) {
    // Growing the vector can move its elements, which leaves the items' category pointers stale
    // until AllocInstance links them again below.
    ac->categorys.push_back({"Effect", 0.25f});
    ac->items.push_back(MakeItem("Stray", "Voices", {a}));
    // The count now covers the whole table, so Stray can be found.
    ac->itemCount = static_cast<int>(ac->items.size());
    engine::testing::LogCapture log;
    AudioController::AllocInstance(ac);
    EXPECT_EQ(ac->IDToBaseItem("Beep")->category, &ac->categorys[2]);
    EXPECT_TRUE(log.Contains("item \"Stray\" names no known category \"Voices\""));
    AudioHandle stray = ac->Play("Stray", nullptr, 1.0f);
    EXPECT_FLOAT_EQ(stray.totalVolume(), 1.0f);  // plays, at category volume 1
}

TEST_F(AudioManager, ThePoolStartsEmptyGrowsByFiveAndKeepsEveryStoppedObject) {
    std::vector<AudioHandle> playing;
    for (int i = 0; i < 31; ++i) playing.push_back(ac->Play("Loop"));
    EXPECT_EQ(audioObjects(), 31);
    // Objects in play are not held by the pool; with no idle ones to take, each of the 31 plays
    // made its own.
    EXPECT_EQ(ac->pooledObjectCount(), 0);
    tw.Step(3);
    for (auto& h : playing) EXPECT_TRUE(h.isPlaying());  // a looping single clip never ends by itself

    std::vector<AudioObject*> objects;
    for (auto& h : playing) objects.push_back(h.get());
    // A set drops duplicates, so a size of 31 proves that no two handles share an object.
    EXPECT_EQ(std::set<AudioObject*>(objects.begin(), objects.end()).size(), 31u);
    for (auto& h : playing) h.Stop();
    // Slots are added five at a time when a returning object finds none free: the 31st finds 30
    // full and makes them 35.
    EXPECT_EQ(ac->poolCount(), 35);
    EXPECT_EQ(ac->pooledObjectCount(), 31);

    // Plays now reuse the idle objects from slot 0 upward (the first one stopped); nothing new is made.
    AudioHandle again = ac->Play("Beep");
    EXPECT_EQ(again.get(), objects[0]);
    EXPECT_EQ(audioObjects(), 31);
    EXPECT_EQ(ac->pooledObjectCount(), 30);
}

TEST_F(AudioManager, AHandleToAReusedObjectNoLongerControlsIt) {
    AudioHandle first = ac->Play("Loop");
    AudioObject* object = first.get();
    ASSERT_TRUE(object);
    first.Stop();
    AudioHandle second = ac->Play("Quiet");
    ASSERT_EQ(second.get(), object);  // the same pooled object
    // The object is alive and playing, yet the old handle is empty: a handle stands for one play,
    // not for the object that carried it.
    EXPECT_FALSE(first);
    EXPECT_FALSE(first.isPlaying());

    first.SetVolume(0.0f);
    first.SetPitch(1.0f);
    first.Stop();
    first.StopFadeOut(0.5f);
    EXPECT_TRUE(second.isPlaying());
    // These are the values a plain play of Quiet starts with; the old handle's SetVolume(0) and
    // SetPitch(1) would have shown up here.
    EXPECT_FLOAT_EQ(second.volume(), 1.0f);
    EXPECT_FLOAT_EQ(second.pitch(), 0.0f);
    tw.Step(10);
    EXPECT_TRUE(second.isPlaying());

    // A handle that never had a play takes the same calls without effect.
    AudioHandle none;
    none.Stop();
    none.SetVolume(1.0f);
    EXPECT_EQ(none.gameObject(), nullptr);
}

TEST_F(AudioManager, AClipThatEndsReturnsItsObjectToThePool) {
    AudioHandle h = ac->Play("Beep");  // 50 ms
    tw.Step(3);                        // 47 ms
    EXPECT_TRUE(h.isPlaying());
    tw.Step();  // the clip ended during the last frame's audio step; noticed on this one
    tw.Step();
    EXPECT_FALSE(h.isPlaying());
    EXPECT_EQ(ac->pooledObjectCount(), 1);
}

TEST_F(AudioManager, ObjectsDestroyedWithTheirParentLeaveEmptySlots) {
    auto* bike = GameObject::Create("bike");
    bike->transform()->SetPosition({5, 0, 2});
    AudioHandle h = ac->Play("Loop", bike->transform());
    EXPECT_EQ(h.gameObject()->transform()->parent(), bike->transform());
    EXPECT_EQ(h.gameObject()->transform()->localPosition(), Vector3::zero());
    EXPECT_TRUE(voiceOf(h)->spatial);
    EXPECT_EQ(voiceOf(h)->position, (Vector3{5, 0, 2}));
    h.Stop();  // back in the pool, still under the bike
    EXPECT_EQ(ac->pooledObjectCount(), 1);
    Object::Destroy(bike);
    // Destroy takes effect as the frame is stepped, and only then does the pooled object go with
    // its parent.
    tw.Step();
    EXPECT_EQ(ac->pooledObjectCount(), 0);
    // The pool still has the slot but no object in it, so this play has to make a new one instead
    // of handing out the destroyed one.
    AudioHandle fresh = ac->Play("Beep");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh.gameObject()->transform()->parent(), nullptr);
    EXPECT_FALSE(voiceOf(fresh)->spatial);  // no parent: played at the listener
}

TEST_F(AudioManager, TheSourceVolumeIsTheProductOfRangeCategoryMasterAndFade) {
    ac->categorys[0].volume = 0.5f;
    ac->allVolume = 0.5f;
    AudioHandle h = ac->Play("Quiet", nullptr, 0.5f);  // 0.2 + 0.6 x 0.5 = 0.5
    // Range 0.5 x category 0.5 x master 0.5 = 0.125; the fade factor is 1.
    EXPECT_FLOAT_EQ(h.totalVolume(), 0.125f);
    EXPECT_FLOAT_EQ(voiceOf(h)->volume, 0.125f);

    out().ClearCalls();
    tw.Step(5);  // nothing changed: nothing pushed
    EXPECT_EQ(out().Count(h.get()->audio->voiceId(), "volume"), 0);

    struct Change {
        const char* what;
        std::function<void()> apply;
        float expected;
    };
    // The rows build on one another. User volume 1 lifts the range part to 0.8 with category and
    // master still at 0.5, giving 0.2; category 1 then gives 0.4, and master 1 gives 0.8.
    // Reordering them changes the expected values.
    const Change changes[] = {
        {"user volume", [&] { h.SetVolume(1.0f); }, 0.8f * 0.5f * 0.5f},
        {"category", [&] { ac->categorys[0].volume = 1.0f; }, 0.8f * 0.5f},
        {"master", [&] { ac->allVolume = 0.0f; }, 0.0f},
        {"master back", [&] { ac->allVolume = 1.0f; }, 0.8f},
        {"user volume 0 leaves the item's floor", [&] { h.SetVolume(0.0f); }, 0.2f},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        tw.Step();  // the source follows on the next frame
        EXPECT_FLOAT_EQ(voiceOf(h)->volume, c.expected);
        // The object's own figure must agree with what was pushed to the voice.
        EXPECT_FLOAT_EQ(h.get()->audioVolume(), c.expected);
    }
}

TEST_F(AudioManager, PitchMapsIntoTheItemRangeAndIsPushedOnlyWhenItChanges) {
    AudioHandle h = ac->Play("Quiet", nullptr, 1.0f, 0.5f);
    int voice = h.get()->audio->voiceId();
    EXPECT_FLOAT_EQ(voiceOf(h)->pitch, 1.25f);  // 0.5 + 1.5 x 0.5
    out().ClearCalls();
    h.SetPitch(1.0f);
    h.SetPitch(1.0f);
    // Two equal calls leave one recorded value, 0.5 + 1.5 x 1 = 2.0, as the second changes
    // nothing.
    EXPECT_EQ(out().Values(voice, "pitch"), (std::vector<float>{2.0f}));
    EXPECT_FLOAT_EQ(voiceOf(h)->pitch, 2.0f);  // at once, not on the next frame

    // The default pitch of a plain play is the item's own (0 here: its minimum).
    AudioHandle plain = ac->Play("Quiet");
    EXPECT_FLOAT_EQ(voiceOf(plain)->pitch, 0.5f);
}

TEST_F(AudioManager, AFadeInEndsOnTheFirstFrameWhoseStepsExceedItsLength) {
    AudioHandle h = ac->PlayFadeIn("Loop", nullptr, 0.1f);
    EXPECT_FLOAT_EQ(h.get()->fadeVolume(), 0.0f);
    // The voice is silent before the first step, so no full-volume sound slips out ahead of the
    // fade.
    EXPECT_FLOAT_EQ(voiceOf(h)->volume, 0.0f);
    std::vector<float> factors;
    for (int i = 0; i < 7; ++i) {
        tw.Step();
        factors.push_back(h.get()->fadeVolume());
    }
    // Entry i is read after i + 1 frames: the first is 0.015625 / 0.1 = 0.156, the sixth 0.9375.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(factors[static_cast<size_t>(i)], (i + 1) * kFrame / 0.1f, 1e-5f);
    EXPECT_LT(factors[5], 1.0f);  // 6 frames: 0.094 s
    EXPECT_FLOAT_EQ(factors[6], 1.0f);  // 7 frames: 0.109 s, clamped
    EXPECT_FLOAT_EQ(voiceOf(h)->volume, 1.0f);
}

TEST_F(AudioManager, AnItemWithFadeInFadesOnAPlainPlay) {
    Item& item = ac->items[1];
    item.fadeIn = true;
    // Four frames long, so two frames bring the factor to exactly one half.
    item.fadeInTime = 0.0625f;
    AudioHandle h = ac->Play("Loop");
    tw.Step(2);
    EXPECT_FLOAT_EQ(h.get()->fadeVolume(), 0.5f);
}

TEST_F(AudioManager, AFadeOutStopsOnlyWhenTheFactorFallsBelowZero) {
    AudioHandle h = ac->Play("Loop");
    h.StopFadeOut(0.0625f);  // a quarter per frame, exactly
    const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f};
    for (float f : expected) {
        tw.Step();
        EXPECT_FLOAT_EQ(h.get()->fadeVolume(), f);
        EXPECT_TRUE(h.isPlaying());  // exactly 0 does not stop it yet
    }
    // The fifth quarter would take the factor to -0.25, which is below zero and ends the sound;
    // the factor then reads 0, not the negative value.
    tw.Step();
    EXPECT_FALSE(h.isPlaying());
    // After a stop the handle still reaches its object, until another play takes that object from
    // the pool.
    EXPECT_FLOAT_EQ(h.get()->fadeVolume(), 0.0f);
    EXPECT_EQ(ac->pooledObjectCount(), 1);
    EXPECT_FALSE(h.get()->audio->isPlaying());
}

TEST_F(AudioManager, AFadeOutStartsFromTheCurrentFactor) {
    AudioHandle h = ac->PlayFadeIn("Loop", nullptr, 0.0625f);
    tw.Step(2);  // 0.5
    h.StopFadeOut(0.0625f);
    tw.Step();
    // 0.5 less one quarter; a fade-out that began again from full volume would read 0.75 here.
    EXPECT_FLOAT_EQ(h.get()->fadeVolume(), 0.25f);
}

TEST_F(AudioManager, FadesFreezeWhileTheGameClockIsStopped) {
    AudioHandle in = ac->PlayFadeIn("Loop", nullptr, 0.0625f);
    AudioHandle out_ = ac->Play("Loop");
    out_.StopFadeOut(0.0625f);
    tw.Step();
    CTime::SetTimeScale(0.0f);
    // Twenty frames are five times the length of either fade, so both would have finished if they
    // followed real frames.
    tw.Step(20);
    EXPECT_FLOAT_EQ(in.get()->fadeVolume(), 0.25f);
    EXPECT_FLOAT_EQ(out_.get()->fadeVolume(), 0.75f);
    EXPECT_TRUE(out_.isPlaying());
    CTime::SetTimeScale(1.0f);
    tw.Step();
    EXPECT_FLOAT_EQ(in.get()->fadeVolume(), 0.5f);
}

TEST_F(AudioManager, AChainedLoopPlaysItsClipsInTurnAndNeverReturnsByItself) {
    AudioHandle h = ac->Play("Chain");
    ASSERT_TRUE(h);
    EXPECT_TRUE(h.get()->userLoop());
    EXPECT_FALSE(voiceOf(h)->loop);  // the object chains, not the source
    std::vector<int> order{h.get()->clipIndex()};
    for (int frame = 0; frame < 64; ++frame) {  // one second over clips of 50, 60 and 70 ms
        tw.Step();
        // Only changes of clip are noted, so the list holds each clip once per turn, however many
        // frames it lasts.
        if (h.get()->clipIndex() != order.back()) order.push_back(h.get()->clipIndex());
    }
    // Seven entries are two full rounds and the start of a third, which shows the wrap from the
    // last clip to the first twice. The exact number is left open because a clip's end is noticed
    // only on a frame.
    ASSERT_GE(order.size(), 7u);
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i % 3));
    EXPECT_TRUE(h.isPlaying());
    EXPECT_EQ(ac->pooledObjectCount(), 0);
    EXPECT_EQ(voiceOf(h)->clip.get(), ac->items[2].clips[static_cast<size_t>(order.back())].get());
}

TEST_F(AudioManager, ALoopWithOneClipLoopsInTheSource) {
    AudioHandle h = ac->Play("Loop");
    EXPECT_FALSE(h.get()->userLoop());
    EXPECT_TRUE(voiceOf(h)->loop);
    tw.Step(200);  // three seconds over a one-second clip
    EXPECT_TRUE(h.isPlaying());
    // The voice was started once: the source went round by itself and the object never restarted
    // it.
    EXPECT_EQ(voiceOf(h)->plays, 1);
}

TEST_F(AudioManager, SequencePlaysStartAtTheFirstClip) {
    ac->items[3].pickClipMode = Item::PickClipMode::Sequence;
    for (int i = 0; i < 3; ++i) {
        AudioHandle h = ac->Play("Pick");
        // Each play begins at clip 0 even while the earlier ones still sound, so plays of one item
        // share no position in the sequence.
        EXPECT_EQ(h.get()->clipIndex(), 0);
        EXPECT_EQ(voiceOf(h)->clip, a);
    }
}

TEST_F(AudioManager, RandomPicksEveryClipWithRepeatsAllowed) {
    int counts[3] = {0, 0, 0};
    bool repeated = false;
    int last = -1;
    for (int i = 0; i < 300; ++i) {
        AudioHandle h = ac->Play("Pick");
        int index = h.get()->clipIndex();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        EXPECT_EQ(voiceOf(h)->clip, ac->items[3].clips[static_cast<size_t>(index)]);
        ++counts[index];
        repeated |= index == last;
        last = index;
        // Returns the object at once, so a single one serves all 300 plays.
        h.Stop();
    }
    // An even pick gives about 100 each; 60 leaves wide room for chance but still catches a clip
    // that is seldom chosen.
    for (int n : counts) EXPECT_GT(n, 60);
    EXPECT_TRUE(repeated);
}

TEST_F(AudioManager, WhileTheAppIsPausedEndedClipsAreNotNoticed) {
    AudioHandle h = ac->Play("Beep");
    Application::NotifyPause(true);
    EXPECT_TRUE(ac->applicationPause);
    // Ten frames are 156 ms, well past the 50 ms clip, yet its object stays out of the pool.
    tw.Step(10);
    EXPECT_TRUE(h.isPlaying());
    EXPECT_EQ(ac->pooledObjectCount(), 0);
    Application::NotifyPause(false);
    EXPECT_FALSE(ac->applicationPause);
    // One frame after the pause is enough to notice the end that was passed over.
    tw.Step();
    EXPECT_FALSE(h.isPlaying());
    EXPECT_EQ(ac->pooledObjectCount(), 1);
}

TEST_F(AudioManager, BadRequestsAreLoggedAndIgnored) {
    struct Case {
        const char* what;
        std::function<AudioHandle()> play;
        const char* logged;
    };
    const Case cases[] = {
        {"unknown ID", [&] { return ac->Play("Nope"); }, "unknown audio ID \"Nope\""},
        {"unknown ID with volume", [&] { return ac->Play("Nope", nullptr, 1.0f, 1.0f); }, "unknown audio ID"},
        {"unknown ID fading in", [&] { return ac->PlayFadeIn("Nope", nullptr, 1.0f); }, "unknown audio ID"},
        {"item past itemCount", [&] { return ac->Play("Hidden"); }, "unknown audio ID \"Hidden\""},
        {"item without clips", [&] { return ac->Play("Silent"); }, "item \"Silent\" has no clips"},
        {"item whose clip failed to load", [&] { return ac->Play("Missing"); }, "item \"Missing\" has no clips"},
        {"null item", [&] { return ac->Play(static_cast<Item*>(nullptr)); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps a message from an earlier row from satisfying this
        // one.
        engine::testing::LogCapture log;
        AudioHandle h = c.play();
        EXPECT_FALSE(h);
        // The null item has no expected message; only its empty handle and the untouched pool are
        // checked.
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        EXPECT_EQ(audioObjects(), 0);  // the pool was not touched
    }
}

TEST_F(AudioManager, AFadeOfZeroIsLoggedAndSkipped) {
    engine::testing::LogCapture log;
    AudioHandle in = ac->PlayFadeIn("Loop", nullptr, 0.0f);
    ASSERT_TRUE(in);
    EXPECT_TRUE(log.Contains("fade-in time 0 for \"Loop\""));
    EXPECT_FLOAT_EQ(in.get()->fadeVolume(), 1.0f);  // plays at once, at full volume
    tw.Step();
    EXPECT_FLOAT_EQ(voiceOf(in)->volume, 1.0f);

    in.StopFadeOut(0.0f);
    EXPECT_TRUE(log.Contains("fade-out time 0 for \"Loop\""));
    // Read without a step in between: a zero fade stops inside the call. The negative time below
    // is handled the same way.
    EXPECT_FALSE(in.isPlaying());  // stopped at once
    AudioHandle negative = ac->Play("Loop");
    negative.StopFadeOut(-1.0f);
    EXPECT_FALSE(negative.isPlaying());
    tw.Step(3);
    // Only one, because the second play took back the object that the first had returned.
    EXPECT_EQ(ac->pooledObjectCount(), 1);
}

TEST_F(AudioManager, StoppingTwiceReturnsTheObjectOnce) {
    AudioHandle h = ac->Play("Loop");
    AudioObject* o = h.get();
    o->Stop();
    o->Stop();
    EXPECT_EQ(ac->pooledObjectCount(), 1);
    AudioHandle x = ac->Play("Loop");
    AudioHandle y = ac->Play("Loop");
    // Had the second Stop put the object in the pool again, these two plays would have been given
    // the same one.
    EXPECT_NE(x.get(), y.get());
}

TEST_F(AudioManager, DestroyingTheSoundsObjectStopsIt) {
    AudioHandle h = ac->Play("Loop");
    // Taken beforehand, because the handle is empty once the object is destroyed and could no
    // longer give the number.
    int voice = h.get()->audio->voiceId();
    Object::Destroy(h.gameObject());
    tw.Step();
    EXPECT_FALSE(h);
    EXPECT_EQ(out().voice(voice), nullptr);
    // The destroyed object was in play and not in the pool, and the controller goes on to serve
    // new plays.
    EXPECT_TRUE(ac->Play("Loop"));
}
