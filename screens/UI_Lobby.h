#pragma once
// The lobby's root screen: the start-of-lobby bookkeeping, the selected bike and rider on the
// showroom stand, the lobby music, the daily reward check, the settings button and the free cash
// paid by a rewarded advertisement. The lobby panels live under it.
#include "foundation/AudioHandle.h"
#include "screens/UI.h"

#include "engine/core/PerRun.h"

#include <string>

namespace engine {
class Light;
}
class DailyRewardPopup;
class MotorbikeController;

class UI_Lobby : public UI_BasicMonitor {
public:
    static constexpr float LOAD_LEVEL_CURTAIN_TIME = 0.1f;
    static constexpr int EXPLAIN_COUNT = 10;
    static constexpr float EXPLAIN_MESSAGE_AUTO_CLOSE_TIME = 15;
    // Where the lobby and the garage put a bike on the stand.
    static constexpr float MOTORBIKE_STAND_CENTER_Z = -0.1f;
    static constexpr float MOTORBIKE_STAND_HEIGHT = 0.03f;
    static constexpr float SWING_ARM_HEIGHT_OFFSET = -0.063f;
    static constexpr float SWING_ARM_ANGLE_OFFSET = 3.347f;

    // Cleared by the game data's restart.
    static bool ui_RaceLoad;
    // The lobby music started at the latest lobby start.
    static inline engine::PerRun<AudioHandle> BGM{};

    // ---- editor data ----
    engine::Ref<engine::GameObject> goNotiGarage;
    engine::Ref<DailyRewardPopup> popupDailyReward;
    engine::Ref<engine::GameObject> buttonFreeCashAds;
    engine::Ref<engine::Light> light;
    std::string audioID;
    engine::Ref<engine::Transform> motorbikeStand;

    void Awake() override;
    void Start() override;
    void OnReturn() override;
    void OnBack() override;

    void UI_OnSettingsClick();
    void OnClickGetFreeReward();
    void CheckDailyReward();
    bool HasNotiGarage() const { return false; }

    template <class T>
    T* UI_Show(bool visible) {
        SetVisible(visible);
        return UI::Show<T>();
    }

    // Tilts a displayed bike onto the stand: the stand under the bike, the rear lifted about the
    // front contact point, the swing arm and the shadow set to match.
    static void SetMotorbikeStand(MotorbikeController* motorbike, engine::Transform* motorbikeStand,
                                  float motorbikeStandCenterZ, float motorbikeStandHeight, float swingArmHeightOffset,
                                  float swingArmAngleOffset);
    // A curtain fades in while the music fades out, then the scene loads.
    static void LoadLevel(const std::string& name, AudioHandle bgm);
    // The text key of explanation message `index`.
    static std::string GetExplainMessage(int index);

private:
    // The selected bike and rider on the stand; an empty stand (logged) when either is missing.
    void ShowSelectedMotorbike();
};
