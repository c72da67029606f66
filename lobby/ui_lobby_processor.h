#pragma once
// The lobby's one panel controller. It keeps the open panels on a stack whose bottom is always
// the main lobby panel, opens a panel over the current one with an animated hand-over, goes back
// one panel or home, runs the header (the selected bike's power rating, name and stars) and the
// daily-reward label, and at scene start lands on the panel the last race asked for.
//
// One hand-over at a time: opening, Back, Home and Clear all take the one busy flag, and whatever
// arrives while it is set (a press, a bus request) is dropped, so the shown panel is always the
// stack's top and every panel below it is inactive.
#include "foundation/ItsAlmostAStack.h"
#include "lobby/ui_lobby_kid.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"

#include <any>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class LobbyCameraController;
class MapPanelV2;
class TournamentNewModePanel;

class ui_lobby_processor : public engine::Behaviour {
public:
    static constexpr const char* REWARDS_LABEL = "REWARDS";
    static constexpr const char* CLAIM_LABEL = "CLAIM";
    // The daily reward the lobby hands out last (the popup's own check, Part of the lobby screen).
    static constexpr int LAST_DAILY_REWARD_INDEX = 5;

    // ---- editor data ----
    engine::Ref<LobbyCameraController> cameraController;
    engine::Ref<engine::GameObject> powerGO;
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::Text> powerText, motorNameText;
    engine::Ref<engine::GameObject> homeGO, backGO;
    engine::Ref<engine::Button> homeBtn, backBtn;
    engine::Ref<engine::GameObject> blocker;
    engine::Ref<ui_lobby_kid> lobby, garage, upgrade, racer, map, chapter, mode, customize, decal;
    engine::Ref<MapPanelV2> mapPanelV2;
    engine::Ref<TournamentNewModePanel> newTournamentPopup;
    engine::Ref<engine::Button> dailyRewardBtn;
    engine::Ref<engine::Text> dailyRewardClaimText;

    // ---- run state ----
    ItsAlmostAStack<engine::Ref<ui_lobby_kid>> kids;
    bool isOpening = false;
    bool dailyRewardState = true, lastDailyRewardState = true;
    std::int64_t availableDate = 0;  // local ticks of the next midnight, once the reward is claimed

    // ---- open operations (bound to lobby buttons) ----
    void OpenGarage();
    void OpenGarageNoAds();
    void OpenUpgrade();
    void OpenUpgradeNoAds();
    void OpenUpgradeGarage();
    void OpenRacer();
    void OpenCustomize();
    void OpenDecal();
    void OpenMap();
    void OpenMapNoAds();
    void OpenChapter();
    void OpenSelectMode();
    void OpenRaceGarage();
    void Back();
    void Home();
    // Down to the lobby panel at once (no animation, no interstitial); false when a hand-over runs.
    bool Clear();
    // The new-mode popup's accept: down to the lobby, then the race-mode panel.
    void OnNewModeAccept();

    // ---- event-bus handlers ----
    void RequestRace();
    void RequestGetNewBike();
    void RequestOpenMapPanel(const std::any& season);

    // The header from the selected owned bike (empty when none is selected).
    void UpdateHeader();
    // The daily-reward label for the current state (one step of the label routine).
    void UpdateDailyRewardLabel();
    // "05H07M" for 5 h 7 min; whole minutes, at least one.
    static std::string CountdownText(double minutes);
    // The top of the stack, or null.
    ui_lobby_kid* top() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine OpenNewKid(engine::Ref<ui_lobby_kid> newKid);
    engine::Routine BackProcess();
    engine::Routine HomeProcess();
    // Start routing's direct opening of a panel pushed without a hand-over.
    engine::Routine OpenDirect(engine::Ref<ui_lobby_kid> kid);
    engine::Routine DailyRewardLabelProcess();
    // Starts the routine unless a hand-over runs; true when it started.
    bool Begin(engine::Routine routine);
    void Busy(bool on);
    void StartRouting();
    // Starts the hand-over to `kid` and sends its click; false when dropped.
    bool OpenKid(const engine::Ref<ui_lobby_kid>& kid, const char* position, const char* button);
    void OpenUpgradeFrom(const char* position, const char* closeAdsPosition, const char* audioAd);
    void SetShown(const engine::Ref<engine::GameObject>& go, bool shown);
    void OpenMainLobbyCamera();
    void TurnOffLobbyCameraFor(const ui_lobby_kid* kid);
    void OnDailyRewardClick();

    bool _listening = false;
    bool _blockerShown = false;  // shown by one of this controller's routines
};
