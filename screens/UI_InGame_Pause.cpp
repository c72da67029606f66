/*
 * Opens the pause screen, turns its button keys into reports to the opener's handler and sends the
 * restart or quit level event. Show builds the screen through UI and then stores the handler, so a
 * press goes from UI_OnButtonClick or OnBack through Report to that handler. The entry points
 * share the _leaving flag: restart and quit set it before the interstitial is requested, and later
 * presses return early.
 */
#include "screens/UI_InGame_Pause.h"

#include "data/GamePlaying.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "race/InGameManager.h"
#include "services/AppEventTracker.h"
#include "services/IAAController.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

namespace {

using Level = Analytics::Feature_LEVEL_STATUS;

void SendLevelEvent(Level::ACTION_NAME action) {
    const VeskManager* vesk = VeskManager::Instance.get();
    const InGameManager* manager = InGameManager::instance();
    const MotorbikeController* bike =
        manager && manager->userLink ? manager->userLink->motorbike.get() : nullptr;
    const int bikeID = bike && bike->data ? bike->data->ID : 0;
    const int crashes = bike && bike->model ? bike->model->crashCount : 0;
    const GamePlaying* playing = GamePlaying::instance();
    const std::string mode = GameData::RaceModeName(playing ? playing->raceData.raceMode : GameData::RaceMode::CLASSIC);
    // The stored track index counts from 0 and the event's level from 1, so track 4 is sent as
    // level 5; without a manager the level sent is 1.
    AppEventTracker::PushEvent_Level(vesk ? vesk->currentLeague : std::string(), (vesk ? vesk->currentTrackID : 0) + 1,
                                     bikeID, 0, 0, crashes, action, Level::RESULT::NONE, mode, 0);
}

}  // namespace

UI_InGame_Pause* UI_InGame_Pause::Show(Handler onButtonClick) {
    UI_InGame_Pause* pause = UI::Show<UI_InGame_Pause>();
    if (!pause) {
        engine::Debug::LogError("[UI_InGame_Pause] error: no pause screen template.");
        return nullptr;
    }
    pause->onButtonClick = std::move(onButtonClick);
    return pause;
}

void UI_InGame_Pause::Report(const std::string& key) {
    // The handler may close this screen or replace the scene; it runs on a copy.
    Handler handler = onButtonClick;
    if (handler) handler(this, key);
}

void UI_InGame_Pause::UI_OnButtonClick(int key) {
    if (_leaving) return;
    if (key == 2) {
        Report("2");
        return;
    }
    if (key != 1 && key != 3) return;
    _leaving = true;
    const std::string reported = key == 1 ? "1" : "3";
    engine::Ref<UI_InGame_Pause> self(this);
    InAppAdvertising::IAAController::ShowInterstitialAds(
        [self, reported] {
            if (UI_InGame_Pause* pause = self.get()) pause->Report(reported);
        },
        key == 1 ? RESTART_PLACEMENT : QUIT_PLACEMENT, false);
    // The ad callback may already have run by now and closed this screen, so this line works from
    // the local key and the singletons, not from members.
    SendLevelEvent(key == 1 ? Level::ACTION_NAME::_restart : Level::ACTION_NAME::_quit);
}

void UI_InGame_Pause::OnBack() {
    if (isClose || _leaving) return;
    Report("Close");
}

void UI_InGame_Pause::UI_OnRestartClick() {
    if (_leaving) return;
    _leaving = true;
    if (GamePlaying* playing = GamePlaying::instance()) playing->StartRace(1);
}
