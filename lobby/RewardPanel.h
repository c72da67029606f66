#pragma once
// The result's reward panel: the outcome (VICTORY or DEFEAT and the place), the race's cash in four
// lines and a total, and the multiplier bar whose zone, at the press of the multiplier button, sets
// the factor a rewarded ad pays. Leaving it leads, by race type and outcome, to the season-complete
// panel, the next level, a replay, the tournament item or give-up panels, or the leaderboard.
#include "data/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/time/Routine.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Sprite;
class Text;
}  // namespace engine

class BarOfFortune;
class ChapterCompletePanel;
class LeaderboardPanel;
class TournamentItemRewardPopup;
class UIAnimationAnchoredPos;
class UIAnimationCanvasGroup;
class UI_InGame_Result;

class RewardPanel : public engine::Behaviour {
public:
    // The finish canvas's sibling panels that the panel finds by name when no link was authored.
    static constexpr const char* GIVE_UP_PANEL_NAME = "TournamentGiveUpPanel";
    static constexpr const char* LUCKY_CARD_PANEL_NAME = "LuckyCardPanel";

    // ---- links ----
    engine::Ref<LeaderboardPanel> leaderboardPanel;
    engine::Ref<UI_InGame_Result> result;
    // ---- title ----
    engine::Ref<engine::Text> isWinText;
    engine::Ref<engine::Text> playerPositionText;
    engine::Ref<engine::Image> playerPositionFrame;
    engine::Ref<engine::Image> titleLineFrame;
    std::shared_ptr<engine::Sprite> winFrameSprite;
    std::shared_ptr<engine::Sprite> loseFrameSprite;
    engine::Color winTextColor = engine::Color(0, 0, 0, 1);
    engine::Color loseTextColor = engine::Color(0, 0, 0, 1);
    // ---- breakdown ----
    engine::Ref<engine::Text> launchText;
    engine::Ref<engine::Text> crashText;
    engine::Ref<engine::Text> resultText;
    engine::Ref<engine::Text> positionText;
    engine::Ref<engine::Text> totalRewardText;
    // ---- multiplier ----
    engine::Ref<BarOfFortune> barOfFortune;
    engine::Ref<engine::Text> multiplierClaimText;
    engine::Ref<engine::Text> totalEarningStupidText;
    // ---- buttons and objects ----
    engine::Ref<engine::Button> claimbtn;
    engine::Ref<engine::Button> claimRewardBtn;
    engine::Ref<engine::Button> claimCloseBtn;
    engine::Ref<engine::GameObject> newMotorGO;
    engine::Ref<engine::ParticleSystem> flagVfx;
    engine::Ref<engine::ParticleSystem> loseFlagVfx;
    engine::Ref<engine::GameObject> flagGO;
    engine::Ref<engine::GameObject> loseFlagGO;
    // ---- animations ----
    engine::Ref<UIAnimationCanvasGroup> fadeIn;
    engine::Ref<UIAnimationAnchoredPos> flagAnimation;
    engine::Ref<UIAnimationAnchoredPos> loseFlagAnimation;
    engine::Ref<UIAnimationAnchoredPos> rewardTableAnimation;
    engine::Ref<UIAnimationAnchoredPos> claimBtnAnimation;
    float delayClaim = 1;
    // ---- follow-ups ----
    engine::Ref<engine::GameObject> giveUpPanel;
    engine::Ref<TournamentItemRewardPopup> tournamentItemRewardPopup;
    engine::Ref<engine::GameObject> normalBottomGO;
    engine::Ref<engine::GameObject> claimRewardBottomGO;
    engine::Ref<engine::GameObject> lootBoxGO;
    engine::Ref<engine::GameObject> luckyCardGO;
    engine::Ref<engine::Button> fullResultBtn;
    engine::Ref<ChapterCompletePanel> chapterCompletePanel;
    // ---- state ----
    int rewardCoin = 0;
    bool isWin = false;
    bool isReplay = false;
    bool isNewProductAvailable = false;
    bool showTournamentReward = false;
    bool hasShowLootbox = false;
    bool hasShowLuckyCard = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void InitPlayerReward(int coin, bool isWin);

    // Buttons.
    void MissOut();
    void ClaimMultiplier();
    void Claim();
    void ShowFullResult();
    // Available to controls.
    void Continue();
    void Home();
    void NextLevel();
    void Restart();
    void Garage();
    void CheckNewMotor();
    // The rewarded ad's reward: pays the multiplier the bar shows now on the race's cash (the
    // multiplier button's own request pays what the bar showed at its press). Once per race.
    void UpdateReward();

    static std::string PositionFromInt(int position);
    static bool ShouldIShowLootbox() { return false; }
    static bool ShouldIShowLuckyCard();
    // A whole number with thousands separators ("N0" in the invariant culture): 12345 gives 12,345.
    static std::string CashText(long long value);
    // "TOTAL EARNINGS X" and the factor: X2, X1.5.
    static std::string TotalEarningsText(float multiplier);
    // The multiplied total (nearest whole number, halves to even) and the extra it adds, never negative.
    static int MultipliedTotal(float multiplier, int coin);

    // A rewarded multiplier request is on its way (its close has not come back).
    bool multiplierPending() const;
    bool multiplied() const;

    engine::Routine WaitForLeaderboard();
    // Takes the result screen and the finish canvas's other panels for the links left unset.
    void LinkFinishCanvas();

private:
    struct MultiplierRequest;
    // A request with the values of now: the bar's multiplier and zone, the race's cash.
    std::shared_ptr<MultiplierRequest> NewRequest();
    // The grant of a rewarded multiplier, with the values taken at the press.
    static void GrantMultiplier(const std::shared_ptr<MultiplierRequest>& request);
    void ShowMultiplied(float multiplier, int total);
    engine::Routine AppearanceRoutine();
    // Runs `leave` now, or once the pending multiplier request has closed.
    void LeaveWhenSettled(std::function<void()> leave);
    engine::Routine LeaveAfterRequest(std::function<void()> leave);
    // One of the result's next steps, once the pending request (if any) has closed.
    void LeaveThrough(void (*leave)(UI_InGame_Result*, engine::Behaviour*));
    void StartLeaderboardRoutine();
    std::string RaceTypeName() const;

    std::shared_ptr<MultiplierRequest> _request;
    bool _leaderboardRunning = false;
};
