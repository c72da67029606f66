// The developer tools: the console's commands and aliases, the cheat keypad's codes, and the
// performance scene.
#include "data/PlayerStateFixture.h"

#include "content/devtools/DevToolsContent.h"
#include "data/VeskManager.h"
#include "devtools/CheatManager.h"
#include "devtools/PerformanceCheck.h"
#include "devtools/VorZoreClass.h"
#include "devtools/ZoreConsoleUtility.h"
#include "engine/gui/Console.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventKey.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <any>
#include <limits>

namespace {

using engine::gui::Console;

// Runs the tools against a small Lobby scene and records what they set off: scene loads in
// lobbyLoads, dispatched race events in keys, and finishing places in places.
class DevTools : public PlayerStateTest {
protected:
    void SetUp() override {
        PlayerStateTest::SetUp();
        // The preferences folder and the Lobby scene must be in place before the data is loaded
        // and the scene is opened, since the manager is only created by the scene.
        platform::PlayerPrefs::SetFolder(dir.string());
        engine::SceneManager::RegisterScene("Lobby", [this](engine::Scene) {
            ++lobbyLoads;
            engine::GameObject::Create("VeskManager")->AddComponent<VeskManager>();
        });
        data->Load();
        engine::SceneManager::LoadScene("Lobby");
        world->Step();
        vesk = VeskManager::Instance.get();
        ASSERT_NE(vesk, nullptr);
        // Drops the load made by the set-up itself, so that a test counts only the reloads caused
        // by its own commands.
        lobbyLoads = 0;
        ZoreConsoleUtility::RegisterCommands();
        content::RegisterCheatKeypadTemplate();
        console = Console::instance();
        ASSERT_NE(console, nullptr);
        bus = EventDispatcher::Instance();
        // The key is captured by value, so each listener records its own key after the loop has
        // moved on.
        for (int key : {EventKey::RequestWinLevel, EventKey::RequestLoseLevel, EventKey::RequestAutoDriveOn,
                        EventKey::RequestAutoDriveOff})
            bus->addListener(key, engine::Delegate<void()>([this, key] { keys.push_back(key); }));
        bus->addListener(EventKey::RequestFinishAtPosition, engine::Delegate<void(const std::any&)>([this](const std::any& p) {
                             keys.push_back(EventKey::RequestFinishAtPosition);
                             // any_cast throws if the event carries anything but an int, so the
                             // type of the place is checked too.
                             places.push_back(std::any_cast<int>(p));
                         }));
    }
    void TearDown() override {
        // These flags are static and outlive the fixture. Left set, they would change what the
        // next test starts from.
        VorZoreClass::showMapInfo = false;
        VorZoreClass::forceShowLootbox = false;
        CheatManager::isAutoPlay = false;
        platform::Settings::Reload();
        PlayerStateTest::TearDown();
    }
    // What the console answered to a typed line.
    std::vector<std::string> Run(const std::string& line) {
        // The console is cleared first, so its lines afterwards belong to this command alone. The
        // echo of the typed line, which starts with "> ", is left out, and a tagged answer becomes
        // "HACK MONEY: incorrect arguments".
        console->Clear();
        console->Execute(line);
        std::vector<std::string> answers;
        for (const auto& l : console->lines())
            if (l.text.rfind("> ", 0) != 0) answers.push_back(l.tag.empty() ? l.text : l.tag + ": " + l.text);
        return answers;
    }
    // Reads the stars of count levels from index first on; the range must lie within the campaign.
    // In the checks below -1 is a closed level, 0 an open one not yet won, and 1 to 3 a result.
    std::vector<int> Stars(int first, int count) {
        std::vector<int> stars;
        for (int i = first; i < first + count; ++i) stars.push_back(vesk->GetRaceData(i)->star);
        return stars;
    }
    CheatManager* OpenKeypad() {
        auto* go = engine::Object::Instantiate(engine::Resources::LoadTemplate(CheatManager::TEMPLATE_PATH));
        // The step lets the new keypad start up before a test presses its keys.
        world->Step();
        return go->GetComponent<CheatManager>();
    }
    void Press(CheatManager* keypad, const std::string& name) {
        // Finds the key by the name of its object and stops at the first match. An unknown name
        // marks the test as failed but does not end it.
        for (auto* button : keypad->GetComponentsInChildren<engine::Button>())
            if (button->gameObject()->name() == name) return button->Press();
        ADD_FAILURE() << "no key " << name;
    }
    void Enter(CheatManager* keypad, const std::string& digits) {
        for (char c : digits) Press(keypad, std::string(1, c));
        Press(keypad, "OK");
    }

    // Tests go on using this pointer after commands that load the Lobby again, so the first
    // manager has to survive a reload.
    VeskManager* vesk = nullptr;
    Console* console = nullptr;
    EventDispatcher* bus = nullptr;
    std::vector<int> keys;
    std::vector<int> places;
    int lobbyLoads = 0;
};

TEST_F(DevTools, MoneyCommandsAndTheirAliases) {
    struct Case {
        const char* line;
        std::vector<std::string> answer;
        int cash;  // -1: unchanged
    };
    const int before = data->coin.value();
    const Case cases[] = {
        {"sm 500", {"Set Your cash to 500!!"}, 500},
        {"SET_MONEY 700", {"Set Your cash to 700!!"}, 700},
        {"set_money -3", {"Set Your cash to 0!!"}, 0},
        {"set_money lots", {"HACK MONEY: lots is not a interger value"}, -1},
        {"set_money", {"HACK MONEY: incorrect arguments"}, -1},
        {"set_money 1 2", {"HACK MONEY: incorrect arguments"}, -1},
        {"sm_max", {"Set Your cash to " + std::to_string(std::numeric_limits<std::int32_t>::max()) + "!!"},
         std::numeric_limits<std::int32_t>::max()},
        {"no_such_thing 1", {"CONSOLE: unknown command no_such_thing"}, -1},
    };
    // Carries the expected cash from case to case, so the order of the table matters. After -3 is
    // clamped to 0 the three refused lines must leave 0, and the unknown command at the end must
    // leave the maximum set before it.
    int cash = before;
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), c.answer) << c.line;
        if (c.cash >= 0) cash = c.cash;
        EXPECT_EQ(data->coin.value(), cash) << c.line;
    }
}

TEST_F(DevTools, LevelCommandOpensTheCampaignAndReloads) {
    const int count = vesk->RaceDataCount();
    ASSERT_GT(count, 5);
    // A result beyond the level that will be asked for, to show that the command does not wipe it.
    vesk->GetRaceData(4)->star = 2;
    console->Show(true);
    EXPECT_TRUE(Run("set_level 3").empty());
    // Level 3 is index 2: the two levels before it get 3 stars, it is opened with 0, the next one
    // stays closed at -1, and the 2 set above is untouched.
    EXPECT_EQ(Stars(0, 5), (std::vector<int>{3, 3, 0, -1, 2}));
    EXPECT_EQ(data->numLevelUnlock, 3);
    EXPECT_FALSE(console->visible());
    EXPECT_EQ(lobbyLoads, 1);

    Run("set_level 0");  // clamps to the first level
    EXPECT_EQ(vesk->GetRaceData(0)->star, 0);
    EXPECT_EQ(data->numLevelUnlock, 1);

    // A number past the end is clamped to the last level, so all levels before it are finished and
    // the last is open with 0 stars.
    Run("set_level 9999");
    EXPECT_EQ(vesk->GetRaceData(count - 2)->star, 3);
    EXPECT_EQ(vesk->GetRaceData(count - 1)->star, 0);
    EXPECT_EQ(data->numLevelUnlock, count);
    EXPECT_EQ(Run("set_level ten"), std::vector<std::string>{"HACK LEVEL: ten is not a interger value"});
}

TEST_F(DevTools, BikeAndDecalCommands) {
    const std::vector<std::string> first = Run("give_bike all");
    EXPECT_FALSE(first.empty());
    for (const MotorbikeData& bike : data->motorbikeDatas)
        EXPECT_EQ(data->ContainsPurchaseMotorbike(bike.ID), bike.available) << bike.ID;
    EXPECT_TRUE(Run("give_bike all").empty());  // a second run logs nothing and no error
    for (const char* bad : {"give_bike 99999", "give_bike", "give_bike x"})
        EXPECT_EQ(Run(bad), std::vector<std::string>{"HACK BIKE: incorrect arguments"}) << bad;
    // Asking for the first bike after the run for all gets the same refusal as an unknown ID.
    const int owned = data->motorbikeDatas.front().ID;
    EXPECT_EQ(Run("give_bike " + std::to_string(owned)), std::vector<std::string>{"HACK BIKE: incorrect arguments"});

    EXPECT_TRUE(Run("give_decal 1").empty());
    // The decal goes to the bike that is selected now, so its list is looked up through the
    // selected index.
    const auto& decals = data->_purchaseMotorbikes[static_cast<std::size_t>(data->selectPurchaseMotorbikeIndex())].decals;
    EXPECT_NE(std::find(decals.begin(), decals.end(), 1), decals.end());
    EXPECT_EQ(Run("give_decal one"), std::vector<std::string>{"HACK DECAL: incorrect arguments"});
}

TEST_F(DevTools, RaceCommandsDispatchTheirKeys) {
    struct Case {
        const char* line;
        std::vector<int> keys;
        std::vector<std::string> answer;
    };
    // The outcome can be given as a word in either case or as a number, so WIN and 2 both win. An
    // unknown outcome does nothing and stays silent, while a missing one is answered with an
    // error.
    const Case cases[] = {
        {"ingame WIN", {EventKey::RequestWinLevel}, {}},
        {"ingame 2", {EventKey::RequestWinLevel}, {}},
        {"ing_w", {EventKey::RequestWinLevel}, {}},
        {"ing_l", {EventKey::RequestLoseLevel}, {}},
        {"ingame nothing", {}, {}},
        {"ingame 9", {}, {}},
        {"ingame", {}, {"INGAME: incorrect arguments"}},
        {"ing_p 3", {EventKey::RequestFinishAtPosition}, {}},
        {"ing_p", {}, {"INGAME: finish_at_position <place>"}},
        {"ing_p third", {}, {"INGAME: finish_at_position <place>"}},
        {"ing_aon", {EventKey::RequestAutoDriveOn}, {"auto drive"}},
        {"ing_aoff", {EventKey::RequestAutoDriveOff}, {"auto "}},
    };
    for (const Case& c : cases) {
        keys.clear();
        EXPECT_EQ(Run(c.line), c.answer) << c.line;
        EXPECT_EQ(keys, c.keys) << c.line;
    }
    // Unlike keys, places is not cleared between cases, so this also shows that the two bad ing_p
    // lines sent no place.
    EXPECT_EQ(places, std::vector<int>{3});
    // The table turns auto drive on and then off, so its last line must have cleared the flag.
    EXPECT_FALSE(CheatManager::isAutoPlay);
    Run("ing_aon");
    EXPECT_TRUE(CheatManager::isAutoPlay);
}

TEST_F(DevTools, FlagsAndClose) {
    Run("V_0_1");
    EXPECT_TRUE(VorZoreClass::showMapInfo.get());
    Run("Vor f_lootBox 1");
    EXPECT_TRUE(VorZoreClass::forceShowLootbox.get());
    // The flag is already on here; a value other than 0 or 1 must leave it as it is.
    Run("Vor f_lootBox 2");
    EXPECT_TRUE(VorZoreClass::forceShowLootbox.get());
    Run("vor f_lootBox 0");  // the name ignores case, the words do not
    EXPECT_FALSE(VorZoreClass::forceShowLootbox.get());
    // The flag was switched off just before, so it would turn on if the word were matched without
    // regard to case.
    Run("Vor F_LOOTBOX 1");
    EXPECT_FALSE(VorZoreClass::forceShowLootbox.get());
    console->Show(true);
    Run("cl");
    EXPECT_FALSE(console->visible());
}

TEST_F(DevTools, KeypadCodes) {
    struct Case {
        std::string entry;
        std::string text;  // the floating text; empty: none
        bool reloads;
    };
    const Case cases[] = {
        {"1234", "INCORRECT PASSWORD!", false},
        {"6729", "\xE5\xB9\xBF\xE5\x91\x8A\xE5\xA4\xB1\xE8\xB4\xA5", false},
        {"9173", "FPS SHOWED!!", true},
        {"6351", "YOU CAN ENABLE CONSOLE NOW!!", true},
        {"4927", "", true},
    };
    for (const Case& c : cases) {
        // The floating text is found through the log, and a new capture for each case keeps the
        // text of an earlier code from matching.
        engine::testing::LogCapture log;
        CheatManager* keypad = OpenKeypad();
        ASSERT_NE(keypad, nullptr);
        lobbyLoads = 0;
        Enter(keypad, c.entry);
        EXPECT_EQ(lobbyLoads, c.reloads ? 1 : 0) << c.entry;
        if (!c.text.empty()) {
            EXPECT_TRUE(log.Contains(c.text)) << c.entry;
        }
        world->Step();
        // A code that does not reload the scene leaves the keypad open, so the test has to remove
        // it before the next case. After a reload it must already be gone.
        if (!c.reloads) {
            EXPECT_EQ(keypad->entry(), c.entry);  // a wrong code stays; the next digit is appended
            engine::Object::Destroy(keypad->gameObject());
            world->Step();
        }
        EXPECT_FALSE(CheatManager::Instance);
    }
    // The effects of the accepted codes are checked together after the loop, since they have to
    // outlast the reloads made by the later cases.
    EXPECT_TRUE(vesk->showFPS);
    EXPECT_TRUE(vesk->consoleEnable);
    EXPECT_EQ(data->coin.value(), 10'000'000);
}

TEST_F(DevTools, KeypadEntryLimitsAndSetLevelMode) {
    CheatManager* keypad = OpenKeypad();
    for (char c : std::string("123456789")) Press(keypad, std::string(1, c));
    // The entry holds at most 8 digits, so the 9 is ignored. The nine Backspaces below are one
    // more than needed, and the last one must do nothing on an empty entry.
    EXPECT_EQ(keypad->entry(), "12345678");
    EXPECT_EQ(keypad->textPass->text, "12345678");
    for (int i = 0; i < 9; ++i) Press(keypad, "Backspace");
    EXPECT_EQ(keypad->entry(), "");

    const int count = vesk->RaceDataCount();
    // This code opens no level itself. It switches the keypad to reading entries as level numbers
    // and clears the entry, so the digits typed next do not join the code.
    Enter(keypad, "8046");
    EXPECT_TRUE(keypad->setLevel);
    EXPECT_EQ(keypad->entry(), "");
    EXPECT_EQ(lobbyLoads, 0);
    Press(keypad, "OK");       // an empty entry opens nothing
    Enter(keypad, "0");        // nor does level 0
    EXPECT_EQ(lobbyLoads, 0);
    // Takes away the refused 0 before the 3 is typed.
    Press(keypad, "Backspace");
    Enter(keypad, "3");
    EXPECT_EQ(Stars(0, 4), (std::vector<int>{3, 3, 0, -1}));
    // The last level stays closed, so only the levels up to the third were changed.
    EXPECT_EQ(vesk->GetRaceData(count - 1)->star, -1);
    EXPECT_EQ(data->numLevelUnlock, 3);
    EXPECT_EQ(lobbyLoads, 1);
}

TEST_F(DevTools, SetLevelModeReadsACodeAsALevelAndFullUnlockOpensEverything) {
    CheatManager* keypad = OpenKeypad();
    Enter(keypad, "8046");
    // On a keypad in its normal mode 9173 shows the frame rate. Here it is just a number above the
    // level count, so it is cut down to the last level and showFPS stays off.
    Enter(keypad, "9173");  // a level number in this mode: beyond the campaign, every level
    EXPECT_FALSE(vesk->showFPS);
    EXPECT_EQ(data->numLevelUnlock, vesk->RaceDataCount());
    world->Step();

    // The unlock code is read from the settings. With 2468 set, 7935 is refused and its four
    // digits stay in the entry, so they are deleted before the new code is typed.
    platform::Settings::Set("devtools.code.full_unlock", "2468");
    keypad = OpenKeypad();
    Enter(keypad, "7935");
    EXPECT_FALSE(data->isUnlockAllCampaign);
    Press(keypad, "Backspace");
    for (int i = 0; i < 4; ++i) Press(keypad, "Backspace");
    Enter(keypad, "2468");
    EXPECT_TRUE(data->isUnlockAllCampaign);
    EXPECT_EQ(data->coin.value(), 10'000'000);
    EXPECT_EQ(data->level.value(), 50);
    // The full unlock gives every bike in the table, with no look at the available flag that
    // limits give_bike all.
    for (const MotorbikeData& bike : data->motorbikeDatas) EXPECT_TRUE(data->ContainsPurchaseMotorbike(bike.ID)) << bike.ID;
}

TEST_F(DevTools, AGoneKeypadsKeysTypeNothing) {
    CheatManager* keypad = OpenKeypad();
    auto keys = keypad->GetComponentsInChildren<NumpadController>();
    // Ten keys carry a digit; Backspace and OK are not among them.
    ASSERT_EQ(keys.size(), 10u);
    NumpadController* seven = nullptr;
    for (auto* k : keys)
        if (k->value == "7") seven = k;
    ASSERT_NE(seven, nullptr);
    // Destroys only the manager component and not its object, so the key objects live on and seven
    // still points to one of them.
    engine::Object::DestroyImmediate(keypad);
    EXPECT_FALSE(CheatManager::Instance);
    seven->OnClick();  // no crash, nothing typed
}

TEST(PerformanceScene, FillsTheViewWithCopiesOnOneMaterial) {
    engine::testing::TestWorld world;
    content::RegisterPerformanceScene();
    engine::SceneManager::LoadScene("PerformanceCheck");
    world.Step(2);
    auto checks = engine::FindObjectsOfType<PerformanceCheck>();
    ASSERT_EQ(checks.size(), 1u);
    PerformanceCheck* check = checks[0];
    ASSERT_EQ(check->renderers().size(), static_cast<std::size_t>(check->count));
    for (const auto& r : check->renderers()) {
        ASSERT_TRUE(r);
        // Compares the material pointer itself, so the copies must share one material and not hold
        // equal ones of their own.
        EXPECT_EQ(r->sharedMaterial(), check->material);
    }
    check->material = std::make_shared<engine::Material>(nullptr, "Swapped");
    // Hands the material now in the field to the copies that were already placed.
    check->ChangeMaterial();
    EXPECT_EQ(check->renderers().front()->sharedMaterial()->name(), "Swapped");
}

TEST(PerformanceScene, WithoutATargetOrCopiesNothingIsPlaced) {
    engine::testing::TestWorld world;
    engine::testing::LogCapture log;
    auto* check = engine::GameObject::Create("Check")->AddComponent<PerformanceCheck>();
    world.Step();
    EXPECT_TRUE(check->renderers().empty());
    // Checked before the other two objects exist, so the message can only come from the one
    // without a target.
    EXPECT_TRUE(log.Contains("no target"));

    auto* target = engine::GameObject::Create("Empty target");
    auto* zero = engine::GameObject::Create("Zero")->AddComponent<PerformanceCheck>();
    zero->target = target;
    zero->count = 0;
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<PerformanceCheck>();
    bare->target = target;
    bare->count = 3;
    world.Step();
    EXPECT_TRUE(zero->renderers().empty());
    // Must cope with an empty list of renderers.
    zero->ChangeMaterial();
    EXPECT_TRUE(bare->renderers().empty());
    EXPECT_TRUE(log.Contains("has no renderer"));
    // A target without a renderer is still copied as often as asked, but the copies stay at the
    // local origin and the renderer list stays empty.
    EXPECT_EQ(bare->transform()->childCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bare->transform()->GetChild(i)->localPosition(), engine::Vector3(0, 0, 0));
}

}  // namespace
