/*
 * Runs the lobby from its first frame to the loading of a level. Waking puts up the top bar with a
 * back action tied to this screen; starting fades in, does the one-time bookkeeping, checks the
 * daily reward, starts the music and then poses the selected bike and rider. The static stand and
 * level-loading helpers keep no state of their own, so they work from their arguments alone. Data,
 * settings and manager come from shared singletons, and the one-time steps are guarded by flags
 * stored there, not in this screen, so a newly created lobby does not repeat them.
 */
#include "screens/UI_Lobby.h"

#include "services/GameServiceHelper.h"

#include "data/GameData.h"
#include "data/GameEnvironment.h"
#include "data/GameSetting.h"
#include "data/PlayerPrefsTool.h"
#include "data/VeskManager.h"
#include "foundation/AudioController.h"
#include "foundation/TransformHelper.h"
#include "lobby/DailyRewardPopup.h"
#include "lobby/LobbyMonitor.h"
#include "screens/Fade.h"
#include "screens/UI_Curtain.h"
#include "screens/UI_Setting.h"
#include "screens/UI_Top.h"
#include "services/AppEventTracker.h"
#include "services/IAAController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RiderController.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

#include <algorithm>

using engine::Vector3;

bool UI_Lobby::ui_RaceLoad = false;

void UI_Lobby::Awake() {
    UI_BasicMonitor::Awake();
    // The back action holds a Ref and tests it, so a press that arrives after the lobby is gone
    // does nothing.
    UI_Top::Show("", nullptr, [self = engine::Ref<UI_Lobby>(this)] { if (self) self->OnBack(); }, this, true);
}

void UI_Lobby::Start() {
    VeskManager* manager = VeskManager::Instance.get();
    GameData* data = GameData::instance();
    if (manager)
        if (Fade* fade = manager->fade.get()) fade->FadeIn();

    // The flag is cleared before the session test, so a later lobby start skips this block. The
    // starting cash is reported as income just when the session count is 0 or 1.
    if (manager && manager->isFirstOpen) {
        manager->isFirstOpen = false;
        if (data && data->session <= 1)
            AppEventTracker::PushEvent_Cash(Analytics::Feature_CASH::TYPE::_in, data->coin.default_, "DEFAULT", "DEFAULT");
    }

    if (engine::GameObject* badge = goNotiGarage.get()) badge->SetActive(false);
    CheckDailyReward();

    GameSetting* setting = GameSetting::instance();
    // While installRun is set, the level goes to 1. The flag is cleared in the same save, so later
    // starts leave the level alone.
    if (setting && setting->installRun) {
        // One write: a crash between the two must not leave the flag cleared with the level kept.
        PlayerPrefsTool::Save([&] {
            setting->installRun = false;
            setting->Save();
            if (data) data->level.value(1);
            return true;
        });
    }

    if (!audioID.empty())
        if (AudioController* audio = AudioController::instance()) BGM = audio->Play(audioID);

    ShowSelectedMotorbike();

    if (setting) setting->IsTutorial(GameSetting::Tutorial::Lobby);
    if (data) data->ResearchCampaign();
}

// Both the bike and the rider are looked up before either is posed, so a missing rider never
// leaves a lone bike on the stand. The bike is posed at the origin first, then tilted, and the
// rider is attached last, to a bike already in its final pose.
void UI_Lobby::ShowSelectedMotorbike() {
    GameData* data = GameData::instance();
    engine::GameObject* bikeGo = data ? data->selectMotorbike() : nullptr;
    MotorbikeController* bike = bikeGo ? bikeGo->GetComponent<MotorbikeController>() : nullptr;
    if (!bike) {
        engine::Debug::LogWarning("[UI_Lobby] no selected motorbike; the stand stays empty.");
        return;
    }
    engine::GameObject* riderGo = data->selectRider();
    RiderController* rider = riderGo ? riderGo->GetComponent<RiderController>() : nullptr;
    if (!rider) {
        engine::Debug::LogWarning("[UI_Lobby] no selected rider; the stand stays empty.");
        return;
    }
    bike->InitializeShow(Vector3(0, 0, 0), Vector3(0, 0, 0), true);
    SetMotorbikeStand(bike, motorbikeStand.get(), MOTORBIKE_STAND_CENTER_Z, MOTORBIKE_STAND_HEIGHT, SWING_ARM_HEIGHT_OFFSET,
                      SWING_ARM_ANGLE_OFFSET);
    rider->InitializeShow(bike, RiderController::ShowType::All);
    // The bike outlives this scene, so loading another one does not destroy it.
    engine::Object::DontDestroyOnLoad(bikeGo);
}

void UI_Lobby::OnReturn() {
    UI_BasicMonitor::OnReturn();
    SetVisible(true);
}

void UI_Lobby::OnBack() {
    UI_BasicMonitor::OnBack();
    SetVisible(false);
}

// The lobby is hidden before the settings screen is shown; OnReturn makes it visible again.
void UI_Lobby::UI_OnSettingsClick() {
    UI_Show<UI_Setting>(false);
    AppEventTracker::PushEvent_ClickButton("lobby", "setting");
}

void UI_Lobby::OnClickGetFreeReward() {
    InAppAdvertising::IAAController::ShowRewardAds(
        nullptr,
        [self = engine::Ref<UI_Lobby>(this)] {
            // The reward is the player's even when the lobby is gone by the time the ad pays it; only
            // the effect's start point needs the lobby's button.
            VeskManager* manager = VeskManager::Instance.get();
            if (!manager) {
                engine::Debug::LogError("[UI_Lobby] error: no game manager to pay the free cash.");
                return;
            }
            // The effect aims at the parent of the top bar's coin label; without the bar or the
            // label the target stays null and the cash call is still made.
            engine::Transform* target = nullptr;
            if (UI_Top* top = UI_Top::Instance.get())
                if (top->UI_informationCoinLabel) target = top->UI_informationCoinLabel->transform()->parent();
            engine::GameObject* from = self ? self->buttonFreeCashAds.get() : nullptr;
            manager->PlayFxCashBlast(target, from ? from->transform()->position() : Vector3(), "get_free_cash_lobby_ads");
        },
        "get_cash_offer_main");
}

// Opens the popup at most once per raised isNewSession flag, from the second session on, while a
// reward is available and receiveRewardIndex is 5 or less. An index of 6 leaves the popup closed
// and the flag raised.
void UI_Lobby::CheckDailyReward() {
    LobbyMonitor* monitor = LobbyMonitor::instance();
    GameData* data = GameData::instance();
    DailyRewardPopup* popup = popupDailyReward.get();
    if (monitor && monitor->isNewSession && data && data->session > 1 && data->IsDailyRewardAvailable() &&
        data->receiveRewardIndex <= 5) {
        if (popup) popup->Show();
        // Cleared even when no popup is assigned, so coming back to the lobby does not pass the
        // test again until the flag is raised anew.
        monitor->isNewSession = false;
    }
    // The warning mark is hidden on each check, whether or not the popup was opened.
    if (popup)
        if (engine::GameObject* mark = popup->dailyRewardButtonWarningObject.get()) mark->SetActive(false);
}

// Works in world space on a bike that is already posed, and tilts it further on each call, so pose
// the bike afresh before calling again. A missing part skips its own step and the later ones still
// run; without a display model nothing is done.
void UI_Lobby::SetMotorbikeStand(MotorbikeController* motorbike, engine::Transform* motorbikeStand,
                                 float motorbikeStandCenterZ, float motorbikeStandHeight, float swingArmHeightOffset,
                                 float swingArmAngleOffset) {
    MotorbikeModel* model = motorbike ? motorbike->modelOriginal.get() : nullptr;
    if (!model) {
        engine::Debug::LogWarning("[UI_Lobby] no display model; the bike is not put on the stand.");
        return;
    }
    engine::Transform* root = model->root.get();
    // The stand copies the root's pose before the tilt, so it stays level while the bike turns.
    // The shift runs along the stand's own z axis.
    if (motorbikeStand && root) {
        motorbikeStand->SetPosition(root->position());
        motorbikeStand->SetRotation(root->rotation());
        motorbikeStand->Translate(0, 0, motorbikeStandCenterZ, engine::Space::Self);
    }

    engine::Transform* front = model->position.frontWheelBottom.get();
    engine::Transform* rider = model->riderPosition.get();
    // Testing for not greater than zero, instead of zero or less, also turns away a NaN wheel
    // base.
    if (!front || !rider) {
        engine::Debug::LogWarning("[UI_Lobby] the display model lacks its front contact or rider anchor; the bike is not tilted.");
    } else if (!(motorbike->wheelBase > 0)) {
        // The tilt divides by the wheel base.
        engine::Debug::LogWarningFormat("[UI_Lobby] wheel base {} of \"{}\"; the bike is not tilted.", motorbike->wheelBase,
                                        motorbike->gameObject()->name());
    } else {
        // A temporary pivot at the front contact point carries the bike through the turn, which
        // keeps that point in place while the rear moves. Both parent changes keep the world pose.
        engine::Transform* bike = motorbike->transform();
        engine::Transform* parent = bike->parent();
        engine::GameObject* pivot = engine::GameObject::Create("Motorbike Stand Pivot");
        pivot->transform()->SetPosition(front->position());
        pivot->transform()->SetEulerAngles(front->eulerAngles());
        bike->SetParent(pivot->transform(), true);
        // An anchor below height 0 adds its depth to the stand height. With the anchor at -0.12, a
        // stand height of 0.03 and a wheel base of 1.5, the lift is 0.15, and lift over wheel
        // base, turned from radians to degrees, gives about 5.73.
        const float lift = std::max(0.0f, -rider->position().y) + motorbikeStandHeight;
        pivot->transform()->Rotate(57.29578f / motorbike->wheelBase * lift, 0, 0, engine::Space::Self);
        // The bike must leave the pivot before the pivot is destroyed, or it would be destroyed
        // along with it.
        bike->SetParent(parent, true);
        engine::Object::DestroyImmediate(pivot);
    }

    if (TransformHelper* arm = model->swingArm.get()) {
        arm->PositionFixed(0, swingArmHeightOffset, 0);
        arm->RotateFixed(swingArmAngleOffset, 0, 0);
    }
    // Done after the tilt, which turns the shadow along with the bike: its x angle goes back to 0
    // and its height to the environment's, or stays as it is when there is no environment.
    if (engine::Transform* shadow = model->shadow.get()) {
        Vector3 euler = shadow->eulerAngles();
        euler.x = 0;
        shadow->SetEulerAngles(euler);
        Vector3 at = shadow->position();
        at.y = GameEnvironment::instance() ? GameEnvironment::instance()->shadowHeight : at.y;
        shadow->SetPosition(at);
    }
}

// Without a curtain the scene loads at once and the music is neither faded nor destroyed here.
void UI_Lobby::LoadLevel(const std::string& name, AudioHandle bgm) {
    UI_Curtain* curtain = UI_Curtain::Show_0(nullptr);
    if (!curtain) {
        engine::SceneManager::LoadScene(name);
        return;
    }
    // The name and the music handle are captured by copy, since the fade goes on after this call
    // returns and the caller's string may be gone. The volume mirrors the curtain: at 0.25 it is
    // 0.75. The load waits for the final step.
    curtain->Fade_01(LOAD_LEVEL_CURTAIN_TIME, 0, [name, bgm](UI_Curtain*, float value, bool done) {
        if (bgm.gameObject()) bgm.SetVolume(1 - value);
        if (!done) return;
        if (engine::GameObject* music = bgm.gameObject()) engine::Object::Destroy(music);
        engine::SceneManager::LoadScene(name);
    });
}

// Index 3 gives "Explain3". Index 8 also depends on the game service, as in "Explain8 Google"; the
// index is not range-checked.
std::string UI_Lobby::GetExplainMessage(int index) {
    std::string key = "Explain" + std::to_string(index);
    if (index == 8) {
        switch (GameServiceHelper::gameServiceType()) {
            case GameServiceHelper::GameServiceType::TestGameCenter:
            case GameServiceHelper::GameServiceType::GooglePlayGames: key += " Google"; break;
            case GameServiceHelper::GameServiceType::ApplGameCenter: key += " Apple"; break;
        }
    }
    return key;
}
