/*
 * Makes sure a result screen is left once, whichever of its buttons comes first. Each action calls
 * Begin, which puts the screen's key in a set kept for the run and succeeds only if the key was
 * new; a second press of the same or another button then does nothing. HasLeft reads the same set
 * without changing it.
 */
#include "lobby/ResultPanelLeave.h"

#include "data/GamePlaying.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/scene/SceneManager.h"
#include "screens/UI_InGame_Result.h"
#include "services/AppEventTracker.h"

#include <set>

namespace {

engine::PerRun<std::set<int>> left;

// The result's ID comes first, so all panels of one screen share a key. With neither object the
// key is 0, shared by all such calls.
int KeyOf(const UI_InGame_Result* result, const engine::Behaviour* panel) {
    if (result) return result->GetInstanceID();
    return panel ? panel->GetInstanceID() : 0;
}

engine::Routine RunNextLevel(engine::Ref<UI_InGame_Result> result) {
    // The click is reported after this wait, or at once without a result.
    if (result) co_await result->CoWaitNextLevel();
    AppEventTracker::PushEvent_ClickButton(ResultPanelLeave::ClickPosition(), "next_level");
}

}  // namespace

bool ResultPanelLeave::Begin(const UI_InGame_Result* result, const engine::Behaviour* panel) {
    // insert gives true in second for a new key and false for one already there.
    return left.get().insert(KeyOf(result, panel)).second;
}

bool ResultPanelLeave::BeginHome(UI_InGame_Result* result, engine::Behaviour* panel) {
    if (!Begin(result, panel)) return false;
    // The screen's own back action must not start a second switch either.
    return !result || result->TryLeave();
}

bool ResultPanelLeave::HasLeft(const UI_InGame_Result* result, const engine::Behaviour* panel) {
    return left.get().count(KeyOf(result, panel)) > 0;
}

std::string ResultPanelLeave::ClickPosition() {
    const GamePlaying* playing = GamePlaying::instance();
    // Without a GamePlaying the position is named after the campaign.
    return std::string("result_") + GameData::RaceTypeName(playing ? playing->raceType : GameData::RaceType::Campaign);
}

void ResultPanelLeave::Home(UI_InGame_Result* result, engine::Behaviour* panel) {
    if (!BeginHome(result, panel)) return;
    AppEventTracker::PushEvent_ClickButton(ClickPosition(), "back_lobby");
    engine::SceneManager::LoadScene("Lobby");
}

void ResultPanelLeave::NextLevel(UI_InGame_Result* result, engine::Behaviour* host) {
    if (!host) return;
    // Tested before Begin, since a hidden panel would otherwise use up the screen's one leave with
    // nothing started.
    if (!host->isActiveAndEnabled()) {
        engine::Debug::LogWarning("[Result] the next level was asked of a hidden panel; nothing starts.");
        return;
    }
    if (!Begin(result, host)) return;
    host->StartCoroutine(RunNextLevel(result));
}

void ResultPanelLeave::Restart(UI_InGame_Result* result, engine::Behaviour* panel) {
    // Restart and Garage pass on to the screen's own click handlers; only Home asks TryLeave here.
    if (!Begin(result, panel)) return;
    if (result) result->OnClickRestart();
}

void ResultPanelLeave::Garage(UI_InGame_Result* result, engine::Behaviour* panel) {
    if (!Begin(result, panel)) return;
    if (result) result->OnClickGarage();
}
