/*
 * Settles a finished race, plays the end-of-race shots and then lets the player leave. Show opens
 * the screen and Start launches ResultProcess, which keeps a fixed order: Settle pays and records
 * the result, EndOfRaceCameraProcess takes the race camera through two shots, the interstitial
 * follows, and then the finish canvas appears and the back action is enabled. Settle caches the
 * race's objects and the position that later steps read, and branches by race type into
 * SettleTournament or SettleCampaign. The leaving actions share the TryLeave claim, so a second
 * press cannot start another scene switch.
 */
#include "screens/UI_InGame_Result.h"

#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/PlayerPrefsTool.h"
#include "data/TournamentGameData.h"
#include "data/VeskManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/LayerMask.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShaker.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "foundation/AudioController.h"
#include "foundation/CTime.h"
#include "foundation/SceneObjectTool.h"
#include "lobby/LeaderboardPanel.h"
#include "lobby/LobbyMonitor.h"
#include "lobby/RewardPanel.h"
#include "lobby/TournamentItemRewardPopup.h"
#include "race/CameraCullingDistances.h"
#include "race/EndOfRaceCameras.h"
#include "race/InGameCameraEffect.h"
#include "race/InGameManager.h"
#include "race/LeaderboardController.h"
#include "race/MotorbikeCamera.h"
#include "race/RoadData.h"
#include "race/TournamentController.h"
#include "screens/Fade.h"
#include "services/AppEventTracker.h"
#include "services/IAAController.h"
#include "services/InternetConnectionManager.h"
#include "services/RodezeData.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <algorithm>
#include <cmath>

namespace {

using Cash = Analytics::Feature_CASH;
using Level = Analytics::Feature_LEVEL_STATUS;

constexpr const char* LOBBY_SCENE = "Lobby";
constexpr float LEVEL_ONE_SPEED_DISTANCE = 1042;

engine::Transform* RenderOf(MotorbikeController* bike) {
    if (!bike) return nullptr;
    if (MotorbikeModel* model = bike->model.get())
        if (engine::Transform* render = model->render.get()) return render;
    return bike->transform();
}

// Puts the race camera at the shot's own place, looking its way.
void MountCamera(engine::Camera* camera, engine::Transform* mount) {
    // The parent changes without keeping the world pose, and the local pose is then reset, so the
    // camera sits exactly on the mount and moves with it. Without the reset it would keep the
    // offset it had under its former parent.
    engine::Transform* t = camera->transform();
    t->SetParent(mount, false);
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalRotation(engine::Quaternion::identity());
}

// The connect-to-the-internet popup; the game manager keeps it for the run.
InternetConnectionManager* ConnectionPopup() {
    // Tries the cached popup first, then one already in the scene, inactive ones included, and
    // builds a new one last. The new one is cached, so the next call returns at the first test.
    VeskManager* vesk = VeskManager::Instance.get();
    if (vesk && vesk->internetRequire) return vesk->internetRequire.get();
    if (auto* popup = engine::FindObjectOfType<InternetConnectionManager>(true)) return popup;
    InternetConnectionManager* popup = InternetConnectionManager::CreatePopup(vesk ? vesk->transform() : nullptr);
    if (vesk) vesk->internetRequire = popup;
    return popup;
}

void LoadLobby() { engine::SceneManager::LoadScene(LOBBY_SCENE); }

// The lobby opens with the upgrade offer in front (none once the app quits).
void RequestUpgradeBeforeRace() {
    if (LobbyMonitor* lobby = LobbyMonitor::instance()) lobby->RequestUpgradeBeforeRace();
}

}  // namespace

// ---- opening -------------------------------------------------------------------------------------

UI_InGame_Result* UI_InGame_Result::Show(AudioHandle bgm) {
    if (InGameManager* manager = InGameManager::instance())
        if (auto* standings = engine::As<LeaderboardController>(manager->leaderboardController.get())) {
            standings->StopProcess();
            standings->ManualProcessing();
            standings->gameObject()->SetActive(false);
        }
    UI_InGame_Result* result = UI::Show<UI_InGame_Result>();
    if (!result) {
        engine::Debug::LogError("[UI_InGame_Result] error: no result screen template.");
        return nullptr;
    }
    result->_BGM = bgm;
    return result;
}

void UI_InGame_Result::Start() {
    UI_BasicMonitor::Start();
    StartCoroutine(ResultProcess());
}

// ---- settling ------------------------------------------------------------------------------------

int UI_InGame_Result::StarsForPosition(int position) {
    switch (position) {
        case 1: return 3;
        case 2: return 2;
        case 3: return 1;
        default: return 0;
    }
}

// Maps a place counted from 1 to a table entry, clamped at both ends. With {300, 200, 100}, place
// 2 gives index 1 and 200, place 5 clamps to index 2 and 100, and place 0 clamps to index 0 and
// 300. An empty table pays 0, which also keeps clamp from getting an upper bound of -1.
int UI_InGame_Result::CoinForPosition(const std::vector<int>& table, int position) {
    if (table.empty()) return 0;
    const int last = static_cast<int>(table.size()) - 1;
    return table[static_cast<std::size_t>(std::clamp(position - 1, 0, last))];
}

// Level 1 divides a fixed distance by the total lap time; other levels divide the race length by
// the duration. The cast drops the fraction: level 1 with a time of 60 gives 1042 / 60 = 17.4, so
// 17, and level 2 with length 3000 and duration 90 gives 33. A zero or negative time yields 0
// instead of a division by zero.
int UI_InGame_Result::AverageSpeed(int level, float totalLapTime, float raceLength, float duration) {
    if (level == 1) return totalLapTime > 0 ? static_cast<int>(LEVEL_ONE_SPEED_DISTANCE / totalLapTime) : 0;
    return duration > 0 ? static_cast<int>(raceLength / duration) : 0;
}

void UI_InGame_Result::Settle() {
    // A finish can come while the race is frozen, so the time scale is restored before anything
    // else; the shots that follow film the bike on a running clock.
    CTime::SetTimeScale(1);
    _gameData = GameData::instance();
    _gamePlaying = GamePlaying::instance();
    _inGameManager = InGameManager::instance();
    _lobbyMonitor = LobbyMonitor::instance();
    if (InGameManager* manager = _inGameManager.get()) {
        _userLink = manager->userLink;
        if (_userLink) _motorbike = _userLink->motorbike;
        _position = manager->lapPosition;
    }
    if (_gameData) _gameData->ResetDifferent();
    if (_BGM) _BGM.StopFadeOut(AUDIO_FADE_OUT_TIME);

    VeskManager* vesk = VeskManager::Instance.get();
    engine::Debug::LogDebug(std::to_string(_gameData ? _gameData->numLevelUnlock : 0) + "|" +
                       std::to_string(vesk ? vesk->currentTrackID : 0));

    bool won = false;
    int cash = 0;
    // A missing GamePlaying counts as Practice, which matches neither branch below: no cash, not
    // won, nothing recorded. It also means that a Tournament type proves _gamePlaying is set,
    // which the second cast further down relies on without a check.
    const GameData::RaceType type = _gamePlaying ? _gamePlaying->raceType : GameData::RaceType::Practice;
    if (type == GameData::RaceType::Tournament) {
        auto* round = _gamePlaying ? dynamic_cast<TournamentRoundData*>(_gamePlaying->realRaceData.get()) : nullptr;
        if (round)
            cash = SettleTournament(round, won, _showTournamentReward);
        else
            engine::Debug::LogError("[UI_InGame_Result] error: a tournament race without its round.");
    } else if (type == GameData::RaceType::Campaign) {
        cash = SettleCampaign(won);
    }
    _won = won;
    _coinDifferent = cash;

    if (MotorbikeController* bike = _motorbike.get()) {
        MotorbikeController::SupportAutoDriving(true);
        if (MotorbikeModel* model = bike->model.get()) model->canCrash = false;
    }
    RewardPanel* reward = rewardPanel.get();
    if (reward) {
        // The flag is set before InitPlayerReward, and the whole panel before the standings, which
        // copy isNewProductAvailable from it. With no reward panel the standings get false.
        reward->showTournamentReward = _showTournamentReward;
        reward->InitPlayerReward(cash, won);
    }
    if (LeaderboardPanel* standings = leaderboardPanel.get()) {
        standings->isNewMoto = reward && reward->isNewProductAvailable;
        if (type == GameData::RaceType::Tournament) {
            auto* round = dynamic_cast<TournamentRoundData*>(_gamePlaying->realRaceData.get());
            standings->InitData(_position, cash, round, !_showTournamentReward);
        } else {
            standings->InitData(_position, cash);
        }
    }
    FadeIn();
}

int UI_InGame_Result::SettleTournament(TournamentRoundData* round, bool& won, bool& showTournamentReward) {
    // A negative minPositionToAdvance lets every place through. Otherwise the limit itself still
    // advances: with 3, place 3 goes on and place 4 is out, and is then paid the last entry of the
    // no-extra table whatever the place.
    const bool advance = round->minPositionToAdvance < 0 || _position <= round->minPositionToAdvance;
    int cash = 0;
    if (advance) {
        TournamentItemRewardPopup* popup = tournamentItemRewardPopup.get();
        // The popup's answer picks the coin table: rewardCoinPosition when the item reward can be
        // shown, rewardCoinPositionNoExtra when it cannot or when there is no popup.
        showTournamentReward = popup && popup->CanShow(*round);
        cash = CoinForPosition(showTournamentReward ? round->rewardCoinPosition : round->rewardCoinPositionNoExtra, _position);
    } else {
        cash = round->rewardCoinPositionNoExtra.empty() ? 0 : round->rewardCoinPositionNoExtra.back();
    }
    won = advance;
    // The cash and the record of the round it settles go into the save store in one write; the
    // round then reaches the tournament progress (another store). A stop between the two is
    // finished from that record at the next start, so the round is neither lost nor paid twice.
    TournamentController* controller = TournamentController::Instance();
    PlayerPrefsTool::Save([&] {
        if (_gameData) _gameData->coin.value(std::int64_t{_gameData->coin.value()} + cash);
        if (controller) controller->MarkSettling(advance);
        return true;
    });
    AppEventTracker::PushEvent_Cash(Cash::TYPE::_in, cash, "get_result_reward_knockout", "reward_play");
    if (controller) {
        if (advance)
            controller->CompleteRound();
        else
            controller->FailRound();
        controller->Save();
    }
    return cash;
}

int UI_InGame_Result::SettleCampaign(bool& won) {
    auto* record = _gamePlaying ? dynamic_cast<GameData::CampaignData*>(_gamePlaying->realRaceData.get()) : nullptr;
    // The steps below use _gamePlaying and _gameData unchecked; a non-null record implies that
    // _gamePlaying was there. On failure won keeps the caller's false and nothing is paid.
    if (!record || !_gameData) {
        engine::Debug::LogError("[UI_InGame_Result] error: a campaign race without its level.");
        return 0;
    }
    int cash = 0;
    // Stars, the unlocks, experience and cash reach the store in one write.
    PlayerPrefsTool::Save([&] {
        const int stars = StarsForPosition(_position);
        // The stored stars can rise but not fall: a level with 3 stars, now finished second, keeps
        // 3. They must be set before UnlockNextLevel below, which refuses a record with less than
        // 1 star.
        if (record->star < stars) record->star = stars;
        const bool podium = _position >= 1 && _position <= 3;
        // A star value below 0 marks a race that is still locked, and 0 one that is open with no
        // stars yet, so this opens the following races and leaves those already open alone.
        if (podium)
            for (auto& next : _gamePlaying->nextRaceDatas)
                if (next && next->star < 0) next->star = 0;
        _gameData->SaveCampaign();

        won = podium;
        switch (_position) {
            case 1: cash = record->reward1PositionCoin; break;
            case 2: cash = record->reward2PositionCoin; break;
            case 3: cash = record->reward3PositionCoin; break;
            default: cash = record->rewardElsePositionCoin; break;
        }
        // A replay pays half, rounded up: 75 becomes 37.5 and then 38. The halving comes before
        // the coin update and the cash event, so both carry the reduced amount.
        if (_gamePlaying->isReplay) cash = static_cast<int>(std::ceil(cash * 0.5));
        _gameData->AddExperience(record->rewardExperience);
        _gameData->coin.value(std::int64_t{_gameData->coin.value()} + cash);
        AppEventTracker::PushEvent_Cash(Cash::TYPE::_in, cash, "get_result_reward_campaign", "reward_play");
        UnlockNextLevel(record->level);
        return true;
    });
    SendFinishLevelEvent(record->level);
    return cash;
}

void UI_InGame_Result::UnlockNextLevel(int level) {
    VeskManager* vesk = VeskManager::Instance.get();
    auto* record = dynamic_cast<GameData::CampaignData*>(_gamePlaying->realRaceData.get());
    // Levels count from 1 and listRaceDatas from 0, so using the level as an index already gives
    // the next race: level 3 opens entry 3, the fourth. The last level stops here, since a level
    // equal to the count would index past the end.
    if (!vesk || !record || level < 1 || level >= vesk->RaceDataCount() || record->star < 1) return;
    GameData::CampaignData* next = vesk->listRaceDatas[static_cast<std::size_t>(level)];
    if (!next || next->star >= 0) return;
    next->star = 0;
    _gameData->numLevelUnlock = vesk->GetNumLevelMapUnlocked();
    _gameData->Save();
    // The two trackers count differently: after level 3 the user property is set to 4, the level
    // just opened, while TrackLevel receives 2, the finished level counted from 0.
    AppEventTracker::PushUserProperty_Level(level + 1);
    RodezeData::TrackLevel(level - 1);
}

// Relies on Settle having set _position and on SettleCampaign having checked _gamePlaying. Without
// a bike the times stay 0 and AverageSpeed returns 0; without a road the length is 0, which does
// the same above level 1. Places 1 to 3 are reported as a win.
void UI_InGame_Result::SendFinishLevelEvent(int level) {
    MotorbikeController* bike = _motorbike.get();
    const VeskManager* vesk = VeskManager::Instance.get();
    float duration = 0, totalLapTime = 0;
    if (bike) {
        duration = bike->resultBoard.CalculateNowLapTime().time();
        totalLapTime = bike->resultBoard.totalLapTime.time();
    }
    float raceLength = 0;
    if (InGameManager* manager = _inGameManager.get())
        if (RoadData* road = manager->roadData.get()) raceLength = road->TotalRoadDistance(manager->lapCount);
    const int speed = AverageSpeed(level, totalLapTime, raceLength, duration);
    const bool podium = _position >= 1 && _position <= 3;
    AppEventTracker::PushEvent_Level(vesk ? vesk->currentLeague : std::string(), level, bike && bike->data ? bike->data->ID : 0,
                                     _position, duration, bike && bike->model ? bike->model->crashCount : 0,
                                     Level::ACTION_NAME::_finish, podium ? Level::RESULT::_win : Level::RESULT::_lose,
                                     GameData::RaceModeName(_gamePlaying->raceData.raceMode), speed);
    engine::Debug::LogDebug("Finish: " + std::to_string(level));
}

// ---- after the settling --------------------------------------------------------------------------

engine::Routine UI_InGame_Result::ResultProcess() {
    // The settling is done before the first wait, so the reward has already gone to the store if
    // the player quits during the shots or the advertisement.
    Settle();
    co_await engine::WaitForSeconds(SETTLE_WAIT);
    co_await EndOfRaceCameraProcess();

    // The ad layer runs the close at once when it shows nothing, so then no frame is lost here.
    auto adFinished = std::make_shared<bool>(false);
    const GameData::RaceType type = _gamePlaying ? _gamePlaying->raceType : GameData::RaceType::Practice;
    // The callback shares ownership of the flag and does not touch the screen, so it may run at
    // once, later, or after this routine is gone. The loop below polls the flag once a frame;
    // until the callback comes, the panels stay closed.
    InAppAdvertising::IAAController::ShowInterstitialAds([adFinished] { *adFinished = true; },
                                                         std::string("finish_game_") + GameData::RaceTypeName(type), false);
    while (!*adFinished) co_await engine::WaitForEndOfFrame();

    // OnBack is ignored until this point, so the back action cannot cut short the shots or the
    // advertisement.
    _closeEnable = true;
    if (engine::GameObject* canvas = newFinishCanvas.get()) canvas->SetActive(true);

    const bool replay = _gamePlaying && _gamePlaying->isReplay;
    if (type != GameData::RaceType::Tournament && !replay) {
        const VeskManager* vesk = VeskManager::Instance.get();
        // The unlock check saves the progress: the stored one is read first (the controller
        // reads it when it wakes), so a run that never looked at the tournaments keeps it.
        TournamentController::Instance();
        if (vesk && TournamentGameData::Instance()->IsNewTournamentUnlock(vesk->GetNumLevelMapUnlocked())) {
            if (_lobbyMonitor) _lobbyMonitor->newTournamentAvailable = true;
            if (_gameData) _gameData->Save();
        }
    }

    // The pause has to come before the cheer: it silences whatever source is playing, so a cheer
    // started earlier would be paused too.
    PauseSceneAudio();
    if (AudioController* audio = AudioController::instance()) {
        MotorbikeController* bike = _motorbike.get();
        engine::Transform* listener = bike && bike->model ? bike->model->audioListener.get() : nullptr;
        audio->Play(CHEER_AUDIO_ID, listener ? listener : (bike ? bike->transform() : nullptr));
    }
}

// The trackside shot ahead of the bike, then the cinematic one. A part that is missing skips its
// shot; the routine always goes on to the advertisement and the panels.
engine::Routine UI_InGame_Result::EndOfRaceCameraProcess() {
    InGameCameraEffect* hub = InGameCameraEffect::instance.get();
    engine::Camera* camera = hub ? hub->camera.get() : nullptr;
    MotorbikeController* bike = _motorbike.get();
    if (!camera || !bike) {
        engine::Debug::LogWarning("[UI_InGame_Result] no race camera or player bike: no end-of-race shots.");
        co_return;
    }
    if (auto* culling = camera->gameObject()->GetComponent<CameraCullingDistances>()) culling->TurnOff();
    const int vfxLayer = engine::LayerMask::NameToLayer(CAMERA_VFX_LAYER);
    if (vfxLayer >= 0) camera->cullingMask &= ~engine::LayerMask::Of(vfxLayer);

    // Templates build at once; the rig is made on the next frame, where a streamed load would land.
    if (!engine::Resources::LoadTemplate(END_GAME_CAMERA_PATH)) {
        engine::Debug::LogWarning(std::string("[UI_InGame_Result] no ") + END_GAME_CAMERA_PATH + ": no end-of-race shots.");
        co_return;
    }
    co_await engine::WaitForNextFrame();
    engine::Ref<engine::GameObject> rig = SceneObjectTool::InstantiateResources(END_GAME_CAMERA_PATH);
    if (!rig) co_return;

    if (MotorbikeCamera* chase = hub->motorbikeCamera.get()) {
        chase->isFinished = true;
        if (engine::CameraShaker* shaker = chase->_cameraShaker.get()) shaker->ClearShakes();
    }

    // The camera or the bike may be destroyed while the fixed shot runs. The Refs are read back
    // after that wait and a null ends the routine, where the raw pointers could have gone stale.
    engine::Ref<engine::Camera> cameraRef(camera);
    engine::Ref<MotorbikeController> bikeRef(bike);
    engine::Ref<FixedCamera> fixed = rig->GetComponentInChildren<FixedCamera>(true);
    if (FixedCamera* shot = fixed.get()) {
        MountCamera(camera, shot->transform());
        shot->target = RenderOf(bike);
        shot->playerController = bike;
        shot->cam = camera;
        shot->canTrackNow = true;
        shot->gameObject()->SetActive(true);
        shot->ChangePosition();
        co_await engine::WaitForSeconds(FIXED_SHOT_TIME);
    }

    FadeIn();
    camera = cameraRef.get();
    bike = bikeRef.get();
    CinematicCamera* cinematic = rig ? rig->GetComponentInChildren<CinematicCamera>(true) : nullptr;
    // The rig is tested again above because it too may have gone during the wait. Without a
    // cinematic camera the routine ends here, with the race camera still mounted on the fixed shot
    // and that shot left active.
    if (!camera || !bike || !cinematic) co_return;
    MountCamera(camera, cinematic->pivot ? cinematic->pivot.get() : cinematic->transform());
    // The race camera has left the fixed shot, so switching that off no longer hides it.
    if (FixedCamera* shot = fixed.get()) shot->gameObject()->SetActive(false);
    cinematic->target = RenderOf(bike);
    cinematic->cam = camera;
    cinematic->gameObject()->SetActive(true);
    cinematic->canTrackNow = true;
    co_await engine::WaitForSeconds(CINEMATIC_SHOT_TIME);
}

void UI_InGame_Result::PauseSceneAudio() {
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
        if (source->isPlaying()) source->Pause();
}

void UI_InGame_Result::FadeIn() {
    VeskManager* vesk = VeskManager::Instance.get();
    Fade* fade = vesk && vesk->fade ? vesk->fade.get() : engine::FindObjectOfType<Fade>();
    if (fade) fade->FadeIn();
}

// ---- leaving -------------------------------------------------------------------------------------

bool UI_InGame_Result::TryLeave() {
    // The first leaving action to call this wins and the rest get false. Nothing in this code
    // clears the flag, so the call belongs after any check that may still refuse the press, right
    // before acting.
    if (_leaving) return false;
    _leaving = true;
    return true;
}

void UI_InGame_Result::OnBack() {
    // The order of the two tests matters: with TryLeave first, a back press during the shots would
    // use up the claim, and the buttons shown later would do nothing.
    if (!_closeEnable || !TryLeave()) return;
    AppEventTracker::PushEvent_ClickButton("result", "back_lobby");
    LoadLobby();
}

void UI_InGame_Result::OnClickRestart() {
    if (!TryLeave()) return;
    AppEventTracker::PushEvent_ClickButton("result", "replay_level");
    RequestUpgradeBeforeRace();
    engine::Resources::UnloadUnusedAssets();
}

void UI_InGame_Result::OnClickNextLevel() {
    if (_leaving) return;
    if (InternetConnectionManager::HasInternetConnection()) {
        StartCoroutine(CoWaitNextLevel());
        return;
    }
    // Nothing is claimed here: once connected the player can press again.
    if (InternetConnectionManager* popup = ConnectionPopup()) popup->Show(false, NO_INTERNET_MESSAGE);
}

engine::Routine UI_InGame_Result::CoWaitNextLevel() {
    GamePlaying* playing = GamePlaying::instance();
    if (!playing) co_return;
    // The claim is taken inside each branch, so a practice race or a missing GamePlaying returns
    // with the other buttons still usable.
    if (playing->raceType == GameData::RaceType::Campaign) {
        if (!TryLeave()) co_return;
        playing->raceType = GameData::RaceType::Campaign;
        VeskManager* vesk = VeskManager::Instance.get();
        // The track index counts from 0 and is capped at the last entry: with 10 races, track 4
        // moves to 5 and track 9 stays at min(10, 9) = 9. An empty list is kept out, as its cap
        // would be -1.
        if (vesk && vesk->RaceDataCount() > 0) {
            // After the last level the track stays on it.
            vesk->currentTrackID = std::min(vesk->currentTrackID + 1, vesk->RaceDataCount() - 1);
            if (GameData::CampaignData* record = vesk->GetRaceData(vesk->currentTrackID)) {
                // raceData receives a copy, while realRaceData points at the record itself, the
                // one SettleCampaign writes stars to. Both must move to the new level together, or
                // the next result would be recorded on the wrong one.
                playing->raceData.Copy(*record);
                playing->realRaceData = record;
            }
        }
        RequestUpgradeBeforeRace();
    } else if (playing->raceType == GameData::RaceType::Tournament) {
        if (!TryLeave()) co_return;
        playing->raceType = GameData::RaceType::Tournament;
        int message = 0;
        TournamentController* controller = TournamentController::Instance();
        if (!controller || !controller->TryStartCurrentAvailableTournament(message)) {
            // The race modes open on the tournament's own tab, where the entry says why nothing started.
            if (LobbyMonitor* lobby = LobbyMonitor::instance()) lobby->tournamentToRace = lobby->tournamentPopupRaceRequest = true;
            LoadLobby();
        }
        engine::Resources::UnloadUnusedAssets();
    }
}

void UI_InGame_Result::OnClickGarage() {
    if (!TryLeave()) return;
    // Passed on through GameData before the scene switch, because this screen goes away with the
    // race scene.
    if (GameData* data = GameData::instance()) data->lastLevelUnlock = motoLevelUnlock;
    LoadLobby();
    AppEventTracker::PushEvent_ClickButton("result", "back_garage");
}

void UI_InGame_Result::UI_OnRestartClick() {
    if (!TryLeave()) return;
    // Starts the race again directly, without the upgrade offer that OnClickRestart asks the lobby
    // monitor for.
    if (GamePlaying* playing = GamePlaying::instance()) playing->StartRace(1);
}
