#pragma once
// The race result screen, opened by the race HUD when the player's race ends. On its first frame
// it settles the race (stars, the next level, cash and experience in a campaign race, the round and
// its cash in a tournament) and saves; then it turns the race camera into two end-of-race shots,
// shows an interstitial and reveals the finish canvas with the reward and standings panels, whose
// buttons call back here for a replay, the next level and the garage.
//
// Every action that switches the scene leaves once: after the first one, later leave actions and
// the back action do nothing, so a double press never starts two switches or skips a level.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"
#include "foundation/AudioHandle.h"
#include "screens/UI.h"

#include <memory>
#include <string>
#include <vector>

class GameData;
class GamePlaying;
class InGameManager;
class LeaderboardPanel;
class LinkController;
class LobbyMonitor;
class MotorbikeController;
class RewardPanel;
class TournamentItemRewardPopup;
class TournamentRoundData;

class UI_InGame_Result : public UI_BasicMonitor {
public:
    static constexpr float AUDIO_FADE_OUT_TIME = 0.3f;
    static constexpr float SETTLE_WAIT = 0.5f;
    static constexpr float FIXED_SHOT_TIME = 1.5f;
    static constexpr float CINEMATIC_SHOT_TIME = 1.0f;
    static constexpr const char* END_GAME_CAMERA_PATH = "Prefabs/EndGameCamera";
    static constexpr const char* CAMERA_VFX_LAYER = "CameraVfx";
    static constexpr const char* CHEER_AUDIO_ID = "Cheer";
    static constexpr const char* NO_INTERNET_MESSAGE = "\"Please connect to the internet to save your progress!\"";

    // Opens the result screen, carrying on the race music (the live standings stop, are sorted once
    // and hidden first).
    static UI_InGame_Result* Show(AudioHandle bgm);

    // ---- authored ----
    engine::Ref<engine::GameObject> newFinishCanvas;
    engine::Ref<RewardPanel> rewardPanel;
    engine::Ref<LeaderboardPanel> leaderboardPanel;
    engine::Ref<TournamentItemRewardPopup> tournamentItemRewardPopup;
    // The level handed to the garage (the store's own default until a designer sets one).
    int motoLevelUnlock = 2;

    // ---- run-time ----
    GameData* _gameData = nullptr;
    GamePlaying* _gamePlaying = nullptr;
    engine::Ref<InGameManager> _inGameManager;
    LobbyMonitor* _lobbyMonitor = nullptr;
    std::shared_ptr<LinkController> _userLink;
    engine::Ref<MotorbikeController> _motorbike;
    AudioHandle _BGM;
    int _coinDifferent = 0;
    bool _closeEnable = false;

    // What the settling decided (for the panels' callers and the developer's read-outs).
    bool won() const { return _won; }
    int position() const { return _position; }
    // A scene switch has started from this screen.
    bool leaving() const { return _leaving; }
    // Claims the one leave of this screen: true for the first caller, false once a switch has
    // started. Controls that switch the scene themselves (the panels' home) ask here first.
    bool TryLeave();

    // ---- actions ----
    // Back to the lobby, once the panels are shown.
    void OnBack() override;
    // A replay: the lobby opens with the upgrade offer first.
    void OnClickRestart();
    // The next level behind the connection check.
    void OnClickNextLevel();
    // The next campaign level or tournament round (one step).
    engine::Routine CoWaitNextLevel();
    // To the garage.
    void OnClickGarage();
    // Restarts the race at once.
    void UI_OnRestartClick();

    void Start() override;

    // ---- settling (public for the developer console and tests) ----
    // Stars for a place: 3, 2, 1 for the first three, else 0.
    static int StarsForPosition(int position);
    // A reward table indexed by a place: clamped to its last entry; an empty table pays 0.
    static int CoinForPosition(const std::vector<int>& table, int position);
    // The race's average speed for the level analytics: level 1 measures 1042 over the total lap
    // time, other levels the race length over the duration; 0 when no time was taken.
    static int AverageSpeed(int level, float totalLapTime, float raceLength, float duration);

private:
    engine::Routine ResultProcess();
    void Settle();
    int SettleTournament(TournamentRoundData* round, bool& won, bool& showTournamentReward);
    int SettleCampaign(bool& won);
    void UnlockNextLevel(int level);
    void SendFinishLevelEvent(int level);
    engine::Routine EndOfRaceCameraProcess();
    void PauseSceneAudio();
    void FadeIn();

    bool _won = false;
    int _position = -1;
    bool _leaving = false;
    bool _showTournamentReward = false;
};
