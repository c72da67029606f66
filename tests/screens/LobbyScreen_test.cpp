// The lobby root screen: the bike stand's tilt, the start-of-lobby bookkeeping (first-run flag,
// starting cash event, daily reward check, music) and a bike or rider that is missing.
#include "screens/UI_Lobby.h"

#include "data/GameData.h"
#include "data/GameEnvironment.h"
#include "data/GameSetting.h"
#include "data/PlayerPrefsTool.h"
#include "data/VeskManager.h"
#include "data/VorPlayerPrefs.h"
#include "foundation/TransformHelper.h"
#include "lobby/DailyRewardPopup.h"
#include "lobby/LobbyMonitor.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AdTestRig.h"
#include "support/AnalyticsCapture.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// A display model 1.4 m long: its front contact 0.7 m ahead of the origin, a marker at the rear
// contact, the rider anchor at `riderY`.
struct ShowBike {
    // Builds the bike inactive and leaves it so, which keeps its components from waking until a
    // test switches it on. The stand is a separate object outside the bike, so tilting the bike
    // does not carry it along.
    explicit ShowBike(float riderY, float wheelBase = 1.4f) {
        go = GameObject::Create("Show Bike");
        go->SetActive(false);
        bike = go->AddComponent<MotorbikeController>();
        bike->wheelBase = wheelBase;
        model = go->AddComponent<MotorbikeModel>();
        bike->modelOriginal = model;
        Transform* root = Child("Root", go->transform(), Vector3());
        model->root = root;
        front = Child("Front Wheel Bottom", root, Vector3(0, 0, 0.7f));
        model->position.frontWheelBottom = front;
        rear = Child("Rear Wheel Bottom", root, Vector3(0, 0, -0.7f));
        model->riderPosition = Child("Rider Position", root, Vector3(0, riderY, -0.1f));
        GameObject* armGo = GameObject::Create("Swing Arm", root);
        armGo->transform()->SetLocalPosition(Vector3(0, 0.3f, -0.3f));
        arm = armGo->AddComponent<TransformHelper>();  // remembers its rest pose when it wakes
        model->swingArm = arm;
        shadow = Child("Shadow", root, Vector3(0, 0.01f, 0));
        shadow->SetLocalEulerAngles(Vector3(90, 0, 0));
        model->shadow = shadow;
        stand = GameObject::Create("Stand")->transform();
    }
    // The position is local to the parent, so the wheel and rider points move with the model's
    // root when the bike is tilted.
    static Transform* Child(const char* name, Transform* parent, Vector3 at) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform()->SetLocalPosition(at);
        return g->transform();
    }
    void PutOnStand() {
        // Passes the lobby's own constants, so the expected numbers in the tests below hold for
        // the values the game uses.
        UI_Lobby::SetMotorbikeStand(bike, stand, UI_Lobby::MOTORBIKE_STAND_CENTER_Z, UI_Lobby::MOTORBIKE_STAND_HEIGHT,
                                    UI_Lobby::SWING_ARM_HEIGHT_OFFSET, UI_Lobby::SWING_ARM_ANGLE_OFFSET);
    }
    GameObject* go = nullptr;
    MotorbikeController* bike = nullptr;
    MotorbikeModel* model = nullptr;
    Transform *front = nullptr, *rear = nullptr, *shadow = nullptr, *stand = nullptr;
    TransformHelper* arm = nullptr;
};

TEST(LobbyStand, TheRearRisesByTheLiftWhileTheFrontContactStays) {
    struct Case {
        float riderY, wheelBase, rearRise;
    };
    // Above the ground: the stand height alone; 0.05 m below: 0.08 m; no wheel base: no tilt.
    const Case cases[] = {{0.5f, 1.4f, 0.03f}, {-0.05f, 1.4f, 0.08f}, {-0.05f, 0.7f, 0.08f}, {0.5f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rider y " << c.riderY << ", wheel base " << c.wheelBase);
        engine::testing::TestWorld world;
        ShowBike b(c.riderY, c.wheelBase);
        // Moves both contacts to half the wheel base from the origin, so the model agrees with the
        // number given to the controller. Without a wheel base they stay at 0.7 m.
        b.front->SetLocalPosition(Vector3(0, 0, c.wheelBase > 0 ? c.wheelBase / 2 : 0.7f));
        b.rear->SetLocalPosition(Vector3(0, 0, c.wheelBase > 0 ? -c.wheelBase / 2 : -0.7f));
        // Taken before the tilt, because the front contact is the point the bike turns about and
        // must not move.
        const Vector3 frontBefore = b.front->position();
        engine::testing::LogCapture log;
        b.PutOnStand();
        EXPECT_NEAR(b.rear->position().y, c.rearRise, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(b.front->position(), frontBefore), 0, 1e-4f);
        EXPECT_EQ(b.go->transform()->parent(), nullptr);  // the pivot is gone, the bike back where it was
        EXPECT_EQ(GameObject::Find("Motorbike Stand Pivot"), nullptr);
        // The missing wheel base has to be logged, and the other cases must stay silent about it.
        EXPECT_EQ(log.Contains("wheel base"), c.wheelBase == 0);
        // The stand 0.1 m behind the model's root, along the root's forward.
        EXPECT_NEAR(Vector3::Distance(b.stand->position(), Vector3(0, 0, -0.1f)), 0, 1e-4f);
    }
}

TEST(LobbyStand, TheSwingArmAndShadowAreSetToTheStand) {
    engine::testing::TestWorld world;
    ShowBike b(0.5f);
    b.go->SetActive(true);  // the swing arm's helper remembers its rest pose
    b.go->GetComponent<MotorbikeController>()->SetEnabled(false);
    b.PutOnStand();
    const Vector3 local = b.arm->transform()->localPosition();
    // The arm is lowered from its rest height, 0.3 - 0.063 = 0.237, and keeps its z. Position and
    // angle are read relative to the root, so the tilt of the bike itself does not enter into
    // them.
    EXPECT_NEAR(local.y, 0.3f - 0.063f, 1e-4f);
    EXPECT_NEAR(local.z, -0.3f, 1e-4f);
    const Vector3 euler = b.arm->transform()->localEulerAngles();
    EXPECT_NEAR(euler.x, 3.347f, 1e-2f);
    // Height and angle are read in world space here: the shadow must lie level at the
    // environment's height although its parent is tilted.
    EXPECT_NEAR(b.shadow->position().y, GameEnvironment::instance()->shadowHeight, 1e-5f);
    const float x = b.shadow->eulerAngles().x;
    // Angles may come back from 0 to 360, so a slight turn the other way reads as 359.995; taking
    // the smaller of x and 360 - x makes that 0.005.
    EXPECT_NEAR(std::min(x, 360 - x), 0, 1e-2f);
}

// A lobby root with its daily popup, started on a given player state.
class LobbyStart : public ::testing::Test {
protected:
    // The store is pointed at the world's folder and restarted before the settings load, so each
    // test starts from an empty player state. The manager is created here, so it is there before a
    // lobby opens.
    void SetUp() override {
        platform::PlayerPrefs::SetFolder(world.dataDir());
        Vor::PlayerPrefs::Restart();
        data = GameData::instance();
        setting = GameSetting::instance();
        setting->Load();
        monitor = LobbyMonitor::instance();
        manager = GameObject::Create("VeskManager")->AddComponent<VeskManager>();
        data->RefreshToday();
    }
    UI_Lobby* Open() {
        GameObject* go = GameObject::Create("UI_Lobby");
        // The lobby stays inactive until its popup and badge are attached, then one step lets its
        // start code run with them in place.
        go->SetActive(false);
        GameObject* popupGo = GameObject::Create("Popup Daily Reward", go->transform());
        // The popup begins switched off, so its active flag afterwards tells whether the lobby
        // opened it.
        popupGo->SetActive(false);
        // Each call replaces popup, mark and badge, so a test that opens several lobbies checks
        // the latest one.
        popup = popupGo->AddComponent<DailyRewardPopup>();
        mark = GameObject::Create("Warning");
        popup->dailyRewardButtonWarningObject = mark;
        badge = GameObject::Create("Badge");
        auto* lobby = go->AddComponent<UI_Lobby>();
        lobby->popupDailyReward = popup;
        lobby->goNotiGarage = badge;
        go->SetActive(true);
        world.Step();
        return lobby;
    }
    engine::testing::TestWorld world;
    GameData* data = nullptr;
    GameSetting* setting = nullptr;
    LobbyMonitor* monitor = nullptr;
    VeskManager* manager = nullptr;
    DailyRewardPopup* popup = nullptr;
    GameObject* mark = nullptr;
    GameObject* badge = nullptr;
};

TEST_F(LobbyStart, TheFirstRunResetsTheLevelInTheSameWriteAsItsFlag) {
    setting->installRun = true;
    data->level.value(7);
    // The counter is read just before the lobby opens, so only the writes made by its start are
    // counted.
    const int before = Vor::PlayerPrefs::fileWriteCount();
    Open();
    EXPECT_FALSE(setting->installRun);
    EXPECT_EQ(data->level.value(), 1);
    // With two writes, a stop between them could leave the flag cleared and the level still 7, or
    // the level reset and the flag still set. One write keeps the two in step.
    EXPECT_EQ(Vor::PlayerPrefs::fileWriteCount() - before, 1);
    // Both are in the file that one write left.
    Vor::PlayerPrefs::Restart();
    GameSetting::instance()->Load();
    EXPECT_FALSE(GameSetting::instance()->installRun);
}

TEST_F(LobbyStart, TheStartingCashIsReportedOncePerRunForANewPlayer) {
    testsupport::AnalyticsCapture analytics(world);
    data->session = 1;
    Open();
    // A second lobby in the same run must add no event; the manager, shared by both, has its
    // first-open flag cleared by then.
    Open();
    int cash = 0;
    // Adds 1 for an event that begins with "cash|" and also mentions DEFAULT, so other cash events
    // are left out.
    for (const auto& e : analytics.EventTexts()) cash += e.rfind("cash|", 0) == 0 && e.find("DEFAULT") != std::string::npos;
    EXPECT_EQ(cash, 1);
    EXPECT_FALSE(manager->isFirstOpen);
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(LobbyStart, TheDailyRewardOpensAtTheFirstLobbyOfALaterSessionOnly) {
    struct Case {
        int session;
        int rewardIndex;
        bool newSession;
        bool opens;
    };
    // The popup opens only when all three hold: a session after the first, a reward index below 6,
    // and a session not yet greeted. Index 5 still opens and 6 does not; session 3 stays shut
    // because its new-session flag is already off.
    const Case cases[] = {{2, 0, true, true}, {1, 0, true, false}, {2, 6, true, false}, {2, 5, true, true}, {3, 2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "session " << c.session << " index " << c.rewardIndex);
        data->session = c.session;
        data->receiveRewardIndex = c.rewardIndex;
        // No real day is -1, so the day of the last reward cannot be what keeps the popup shut in
        // any case.
        data->dailyRewardLastDay = -1;
        monitor->isNewSession = c.newSession;
        Open();
        EXPECT_EQ(popup->gameObject()->activeSelf(), c.opens);
        // The new-session flag is used up only by an opening. In the case of session 1 it is still
        // true afterwards.
        EXPECT_EQ(monitor->isNewSession, c.newSession && !c.opens);
        EXPECT_FALSE(mark->activeSelf());
    }
}

TEST_F(LobbyStart, NoSelectedBikeLeavesTheStandEmptyWithALogLine) {
    engine::testing::LogCapture log;
    // The music handle belongs to the class and not to one lobby, so it is compared with its
    // earlier value and not with null.
    const AudioHandle before = UI_Lobby::BGM.get();
    Open();
    EXPECT_TRUE(log.Contains("no selected motorbike"));
    EXPECT_EQ(UI_Lobby::BGM.get().gameObject(), before.gameObject());  // no music ID: the music is left as it was
}

TEST(LobbyFreeCash, ARewardedAdPaysAThousandAndNoAdPaysNothing) {
    struct Case {
        const char* name;
        adtest::Units units;
        int paid;
        // The default lets the other cases leave this out.
        bool lobbyGone = false;  // the lobby is left while the ad plays
    };
    const Case cases[] = {{"an ad is ready", {"", "", "reward-unit-0002"}, 1000},
                          {"no rewarded unit", {}, 0},
                          {"the lobby is gone when the reward comes", {"", "", "reward-unit-0002"}, 1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adtest::AdRig rig(c.units);
        GameData* data = GameData::instance();
        GameObject::Create("VeskManager")->AddComponent<VeskManager>();
        // Gives the ad time to load before the button is pressed.
        rig.Tick(2);
        GameObject* go = GameObject::Create("UI_Lobby");
        go->SetActive(false);
        auto* lobby = go->AddComponent<UI_Lobby>();
        lobby->buttonFreeCashAds = GameObject::Create("FREE CASH");
        go->SetActive(true);
        const int before = data->coin.value();
        lobby->OnClickGetFreeReward();
        // Destroys the lobby between the press and the reward. The thousand must still be paid, so
        // the reward handler may not depend on the lobby being alive.
        if (c.lobbyGone) engine::Object::DestroyImmediate(go);
        // Runs the ad to its end. The coins are compared only after this, since the reward comes
        // later than the press.
        rig.Tick(6);
        EXPECT_EQ(data->coin.value() - before, c.paid);
    }
}

}  // namespace
