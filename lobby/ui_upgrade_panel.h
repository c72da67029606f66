#pragma once
// The upgrade panel of the lobby: the selected owned bike's four statistics bought up level by
// level, its power rating against the recommendation of the race about to be run, and the race
// button, which stops an under-powered bike with the game manager's warning popup. When every
// statistic is at its maximum it offers the next bike of the catalogue.
#include "data/GameData.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Sprite;
class Text;
class CanvasGroup;
}  // namespace engine
class LobbyCameraController;
class MotorUpgradeStats;

class ui_upgrade_panel : public engine::Behaviour {
public:
    static constexpr const char* UPGRADE_AUDIO_ID = "efx_ui_up_05";
    static constexpr const char* CONNECTION_MESSAGE = "\"Please connect to the internet to save your progress!\"";
    // Bikes from this catalogue ID on are never offered as the next bike.
    static constexpr int NEW_BIKE_ID_LIMIT = 18;
    static constexpr int EVENT_GET_NEW_BIKE = 301;
    static constexpr int EVENT_OPEN_MAP = 2000;

    // The four statistics, in the order of `arrStats`.
    enum class Stat { Speed = 0, Torque, Curve, Brake };
    static constexpr int STAT_COUNT = 4;

    // The highlight of one statistic: its normal and maximum looks, and the effect of an upgrade.
    class VfxGO {
    public:
        engine::Ref<engine::GameObject> normal, normalRI, max, maxRI;
        engine::Ref<engine::ParticleSystem> maxVfx;
        void SetMax(bool isMax) const;
    };

    // ---- editor data ------------------------------------------------------------------------------
    engine::Ref<LobbyCameraController> cameraController;
    engine::Ref<engine::Image> motorCard;
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::Text> motorName;
    engine::Ref<MotorUpgradeStats> topSpeedBar, accelBar, handlingBar, brakeBar;
    engine::Ref<engine::GameObject> upgradeGO, upgradeStatsGO;
    engine::Ref<engine::Button> upgradeBtn;
    engine::Ref<engine::Text> currentPower, upgradePower, upgradeCashText;
    engine::Ref<engine::GameObject> topSpeedVfxGO, accelVfxGO, handlingVfxGO, brakeVfxGO;
    VfxGO topSpeedVfx, accelVfx, handlingVfx, brakeVfx;
    engine::Ref<engine::GameObject> statMaxGO, totalMaxGO, getNewBikeBtnGO;
    engine::Ref<engine::Button> getNewBikeBtn, raceBtn;
    engine::Ref<engine::Text> mapPowerText;
    engine::Ref<engine::Image> mapPowerFrame;  // takes the band's frame colour; shown when under-powered
    engine::Ref<engine::Image> raceImage;
    std::shared_ptr<engine::Sprite> raceBase, raceUnderpower;
    std::vector<engine::Color> recommendColors, recommendTextColors;  // enough, playable, under-powered
    engine::Ref<engine::CanvasGroup> rootCanvas;  // the panel's body, hidden while the warning shows

    // ---- run state --------------------------------------------------------------------------------
    std::array<engine::Ref<MotorUpgradeStats>, STAT_COUNT> arrStats;
    engine::Ref<MotorUpgradeStats> currentrSelectedStats;
    GameData::PurchaseMotorbike* purchaseMotorbike = nullptr;  // read again on every view
    bool isInit = false;
    int mapPower = 0;
    int mapPowerMin = 0;
    // A race start has begun: further presses of Race are ignored until the panel opens again.
    bool isStartingRace = false;

    // ---- operations -------------------------------------------------------------------------------
    void CreateView();
    void SelectTopSpeed();
    void SelectAccel();
    void SelectHandling();
    void SelectBrake();
    void ChangeToOtherStatsIfMaxLevel();
    void Upgrade();
    void Race();
    void OpenMap();
    void OnClickGetNewBike();
    void OnWarningClose();
    void UpdateMapPowerColor();

    // Looks from the selected owned bike upwards for the next bike sold for cash, leaving each
    // candidate in the game manager's motoIDShow; true when one was found.
    static bool SearchNewBike();
    // The owned level of a statistic, brought into 0..5 (a damaged store may hold anything).
    static int Level(const GameData::PurchaseMotorbike& bike, Stat stat);
    // Whole-number cash with thousands separators, "1,250".
    static std::string FormatCash(int value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Bind();
    void BindWarning();
    void SelectStats(Stat stat);
    void UpdateStats(Stat stat);
    void StartRace();
    float Power() const;
    MotorUpgradeStats* Bar(Stat stat) const { return arrStats[static_cast<int>(stat)].get(); }
    const VfxGO& Vfx(Stat stat) const;
    engine::GameObject* Highlight(Stat stat) const;
    void ShowUpgradePrice(int level);
    // The selected owned bike with its catalogue record, or none (logged).
    GameData::PurchaseMotorbike* SelectedBike();
};
