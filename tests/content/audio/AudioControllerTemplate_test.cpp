/*
 * Checks the shipped sound table through the live AudioController, with a null backend standing in
 * for real output. The tests cover the ids the game needs, value ranges, placed and unplaced
 * playback, pooling, a scene change, and start-up with a missing template or a broken table. Tests
 * that want the template register it before they first call AudioController::instance(), since the
 * manager is set up on that call.
 */
#include "content/audio/AudioControllerTemplate.h"
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/testing/TestWorld.h"
#include "foundation/AudioController.h"
#include "foundation/AudioObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace engine;

namespace {

// The cast in out() is to a reference, so a different backend throws instead of giving null.
class ShippedSounds : public ::testing::Test {
protected:
    // Two empty scenes, so that a test can leave A for B and see what survives.
    void SetUp() override {
        SceneManager::RegisterScene("A", [](Scene) {});
        SceneManager::RegisterScene("B", [](Scene) {});
        SceneManager::LoadScene("A");
    }
    engine::testing::TestWorld tw;
    NullAudioBackend& out() { return dynamic_cast<NullAudioBackend&>(AudioSystem::instance().backend()); }
};

const char* const kBikeTypes[] = {"Scooter", "Touring", "Adventure", "Cruiser", "SuperSport", "Sport", "DualSport"};

// Gives 50 ids: 22 fixed ones plus four kinds for each of the seven bike types.
std::vector<std::string> RequiredIDs() {
    std::vector<std::string> ids = {
        // played by the game's code
        "Engine Start", "Start Beep1", "Start Beep2", "Track1", "Best Beep", "Cheer", "efx_ui_coin_01",
        "efx_ui_helmet_change_01", "efx_ui_model_change_01", "efx_ui_suit_change_01", "efx_ui_up_05",
        "efx_ui_buy_get_10",
        // fixed on every bike
        "Road Normal Dirt", "Road Curb", "Road Dirt", "Road Grass", "Crash", "Wind", "Backfire",
        // named by the bike templates and the lobby
        "Tire Brake Skid", "Tire Curve Skid", "Lobby Music"};
    // Each kind ends in a space, so "Gear Up " and "Sport" join to "Gear Up Sport".
    for (const char* t : kBikeTypes)
        for (const char* kind : {"Engine1 ", "Engine2 ", "Gear Up ", "Gear Down "}) ids.push_back(kind + std::string(t));
    return ids;
}

}  // namespace

TEST_F(ShippedSounds, TheManagerComesFromItsTemplateWithTheWholeTable) {
    content::RegisterAudioControllerTemplate();
    // Capturing starts before the manager is created, so the zero counts below also cover messages
    // logged while it loads its table.
    engine::testing::LogCapture log;
    AudioController* ac = AudioController::instance();
    ASSERT_TRUE(ac);
    EXPECT_EQ(ac->gameObject()->name(), "AudioController");
    EXPECT_EQ(ac->gameObject()->scene(), SceneManager::dontDestroyOnLoadScene());
    ASSERT_TRUE(ac->baseAudioObject);
    // An ASSERT, because the next lines index entries 0 and 1.
    ASSERT_GE(ac->categorys.size(), 2u);
    EXPECT_EQ(ac->categorys[0].ID, "Music");
    EXPECT_EQ(ac->categorys[1].ID, "Effect");
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 0);

    // The null checks are ASSERTs since the item and its clips are dereferenced next; the trace
    // names the id that failed.
    for (const std::string& id : RequiredIDs()) {
        SCOPED_TRACE(id);
        AudioController::Item* item = ac->IDToBaseItem(id);
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->category);
        ASSERT_FALSE(item->clips.empty());
        for (const auto& clip : item->clips) {
            ASSERT_TRUE(clip);
            EXPECT_GT(clip->length(), 0.1f);
            EXPECT_LT(clip->length(), 15.0f);
        }
    }
    // Music sits in category 0; every sound a bike drives each frame loops.
    for (const char* id : {"Track1", "Lobby Music"}) EXPECT_EQ(ac->IDToBaseItem(id)->category, &ac->categorys[0]);
    for (const char* id : {"Wind", "Road Dirt", "Road Curb", "Tire Brake Skid", "Engine1 Sport", "Engine2 Sport"})
        EXPECT_TRUE(ac->IDToBaseItem(id)->loop) << id;
    // One-shots must not loop, or they would never end and return to the pool.
    for (const char* id : {"Crash", "Backfire", "Start Beep1", "Gear Up Sport"}) EXPECT_FALSE(ac->IDToBaseItem(id)->loop) << id;
}

TEST_F(ShippedSounds, EveryItemHasAUniqueIDAndRangesThatStayAudible) {
    content::RegisterAudioControllerTemplate();
    AudioController* ac = AudioController::instance();
    std::set<std::string> seen;
    for (int i = 0; i < ac->itemCount; ++i) {
        const auto& item = ac->items[static_cast<size_t>(i)];
        SCOPED_TRACE(item.ID);
        // insert reports false for an ID already in the set, which is how a duplicate shows up.
        EXPECT_TRUE(seen.insert(item.ID).second);
        EXPECT_GE(item.minVolume, 0.0f);
        // The top of the range counts, not just its start: 0.5 with a diff of 0.5 passes, 0.9 with
        // 0.2 fails.
        EXPECT_LE(item.minVolume + item.diffVolume, 1.0f);
        EXPECT_GT(item.minPitch, 0.0f);
    }
    // The loop stops at itemCount, so this equality proves that no item of the table was left out.
    EXPECT_EQ(ac->itemCount, static_cast<int>(ac->items.size()));
}

TEST_F(ShippedSounds, BikeSoundsArePlacedOnTheBikeAndInterfaceSoundsPlayAtTheListener) {
    content::RegisterAudioControllerTemplate();
    AudioController* ac = AudioController::instance();
    auto* bike = GameObject::Create("bike");
    bike->transform()->SetPosition({0, 0, 40});
    // Played on the bike's transform, so its voice must be spatial at z = 40; the coin gets no
    // transform and must not be.
    AudioHandle engine = ac->Play("Engine2 Sport", bike->transform(), 0.5f, 1.0f);
    AudioHandle coin = ac->Play("efx_ui_coin_01");
    ASSERT_TRUE(engine);
    ASSERT_TRUE(coin);
    const auto* ev = out().voice(engine.get()->audio->voiceId());
    const auto* cv = out().voice(coin.get()->audio->voiceId());
    EXPECT_TRUE(ev->spatial);
    EXPECT_EQ(ev->position, (Vector3{0, 0, 40}));
    EXPECT_FLOAT_EQ(ev->pitch, 1.7f);
    EXPECT_TRUE(ev->loop);
    EXPECT_FALSE(cv->spatial);
    // Long enough for the coin to end while the looping engine plays on, which leaves exactly one
    // object in the pool.
    tw.Step(120);
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_FALSE(coin.isPlaying());  // a one-shot ends and goes back to the pool
    EXPECT_EQ(ac->pooledObjectCount(), 1);

    // The manager lives on across a scene change; sounds on the old scene's objects go with them.
    SceneManager::LoadScene("B");
    // The engine sound hangs on the bike, an object of scene A, so its handle must turn false once
    // A is gone.
    tw.Step();
    EXPECT_EQ(AudioController::instance(), ac);
    EXPECT_FALSE(engine);
    EXPECT_TRUE(ac->Play("Cheer"));
}

// No template is registered here: the manager logs that, yet still finds its items and plays them.
TEST_F(ShippedSounds, WithoutItsTemplateTheManagerStillReadsTheShippedTable) {
    engine::testing::LogCapture log;
    AudioController* ac = AudioController::instance();
    ASSERT_TRUE(ac);
    EXPECT_TRUE(log.Contains("no template at Prefab/Manager/AudioController"));
    EXPECT_TRUE(ac->IDToBaseItem("Track1"));
    EXPECT_TRUE(ac->Play("Start Beep1"));
}

TEST_F(ShippedSounds, ABrokenTableIsReportedAndPlaysNothing) {
    engine::testing::TempDir dir;
    std::filesystem::create_directories(dir.path() + "/Resources/Prefab/Manager");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // manager reads it. The volume is text where a number belongs.
    std::ofstream(dir.path() + "/Resources/Prefab/Manager/AudioController.json")
        << R"({"categorys": [{"ID": "Music"}], "items": [{"ID": "Beep", "categoryID": "Music", "volume": "loud",
              "clips": ["Sounds/none.wav"]}]})";
    // Must come before instance(), which reads the table from the data path.
    Application::SetDataPath(dir.path());
    engine::testing::LogCapture log;
    AudioController* ac = AudioController::instance();
    ASSERT_TRUE(ac);
    EXPECT_TRUE(log.Contains("the sound table at Prefab/Manager/AudioController holds a bad value"));
    EXPECT_FALSE(ac->Play("Beep"));
}
