/*
 * Runs a timed elimination race. Once started, Update picks the rearmost bike from the live order
 * and counts down; when the time is up, that bike moves from participants to losers, and a check
 * decides whether the race is over. EndGame writes the player's place to the race manager and
 * starts Finish, a coroutine that turns on automatic driving, waits a second and then raises the
 * player's finish event. isStarted opens the loop in Update and isEndGame closes it.
 */
#include "race/KnockoutGame.h"

#include "data/GamePlaying.h"
#include "data/TournamentGameData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "foundation/CTime.h"
#include "foundation/Yielder.h"
#include "race/AIController.h"
#include "race/InGameManager.h"
#include "screens/UI_InGame_Main.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <algorithm>

namespace {

void SwitchOff(engine::GameObject* go) {
    if (go) go->SetActive(false);
}

}  // namespace

MotorbikeController* KnockoutGame::Rearmost(const std::vector<engine::Ref<MotorbikeController>>& bikes) {
    MotorbikeController* rearmost = nullptr;
    for (const auto& ref : bikes) {
        MotorbikeController* bike = ref.get();
        if (bike && (!rearmost || bike->positionValue < rearmost->positionValue)) rearmost = bike;
    }
    return rearmost;
}

// Searches losers as well, because an eliminated player's bike has already moved there by the time
// Finish looks for it.
MotorbikeController* KnockoutGame::PlayersBike() const {
    for (const auto* list : {&participants, &losers})
        for (const auto& ref : *list)
            if (MotorbikeController* bike = ref.get(); bike && bike->user) return bike;
    return nullptr;
}

// Read from the live order: nothing keeps the race manager's place up to date during a knockout.
bool KnockoutGame::IsPlayerLast() const {
    MotorbikeController* rearmost = Rearmost(participants);
    return rearmost && rearmost->user;
}

void KnockoutGame::SortRacer() { currentLoser = Rearmost(participants); }

void KnockoutGame::OnEnable() {
    // Only a tournament round sets the qualifying places; any other knockout runs down to one rider.
    const GamePlaying* playing = GamePlaying::instance();
    if (!playing || playing->raceType != GameData::RaceType::Tournament) return;
    TournamentRoundData* round = nullptr;
    if (TournamentGameData::Instance()->TryGetCurrentRound(round) && round)
        minPlayerKnockout = round->minPositionToAdvance;
}

void KnockoutGame::Update() {
    if (!isStarted || isEndGame) return;
    // A bike destroyed with its objects is out of the race and out of the count.
    const auto gone = std::remove_if(participants.begin(), participants.end(), [](const auto& r) { return !r; });
    if (gone != participants.end()) {
        engine::Debug::LogWarning("[KnockoutGame] a participant's bike is gone; it leaves the knockout");
        participants.erase(gone, participants.end());
    }

    SortRacer();
    const float dt = CTime::deltaTime();
    if (delay > 0) delay -= dt;
    MotorbikeController* loser = currentLoser.get();
    if (!loser) return;
    // A rearmost bike already switched off cannot move up again; the countdown runs on and takes it
    // when the time is up, so the knockout never waits on it for ever.
    if (currentTime > 0) {
        // The frame that takes the time to zero or below still returns here, so the next frame
        // eliminates whichever bike is rearmost by then, not necessarily the one found now.
        currentTime -= dt;
        return;
    }

    currentTime = TIME_TO_KILL;
    Eliminate(loser);
    const bool playerOut = loser->user;
    // The floor of 1 ends an ordinary knockout, where minPlayerKnockout is 0, at one rider. With 3
    // qualifying places and 5 riders, two eliminations leave 3 and end it.
    if (playerOut || static_cast<int>(participants.size()) <= std::max(1, minPlayerKnockout)) EndGame(playerOut);
    delay = DELAY;
}

void KnockoutGame::Eliminate(MotorbikeController* loser) {
    MotorbikeModel* model = loser->model.get();
    // A computer bike is switched off piece by piece; the player's bike stays active, since Finish
    // still has to raise its onFinish.
    if (!loser->user) {
        if (model) {
            SwitchOff(model->gameObject());
            if (model->render) SwitchOff(model->render->gameObject());
            if (AIController* ai = model->_AIController.get()) SwitchOff(ai->gameObject());
        }
        SwitchOff(loser->ShadowRender());
        loser->SetEnabled(false);
    }
    if (model) model->onEliminated.Invoke();
    // The loser must be in participants, as erasing the end iterator is undefined; SortRacer picks
    // it from that same list.
    participants.erase(std::find_if(participants.begin(), participants.end(),
                                    [loser](const auto& r) { return r.get() == loser; }));
    losers.emplace_back(loser);
    engine::Debug::LogFormat("[KnockoutGame] {} eliminated, {} left",
                             loser->gameObject() ? loser->gameObject()->name() : std::string("a bike"),
                             participants.size());
}

void KnockoutGame::EndGame(bool playerEliminated) {
    // Eliminate has already removed the player's bike, so with 4 riders left an eliminated player
    // gets place 5.
    int place = static_cast<int>(participants.size()) + 1;
    if (!playerEliminated) {
        place = 0;
        if (MotorbikeController* player = PlayersBike()) {
            // The player's own bike passes the >= test and counts itself, so a leader gets 1; a
            // rival on an equal key counts as ahead. Without a player's bike the place stays 0.
            for (const auto& ref : participants)
                if (ref && ref->positionValue >= player->positionValue) ++place;
        }
    }
    if (InGameManager* manager = InGameManager::instance()) manager->lapPosition = place;
    engine::Debug::LogFormat("[KnockoutGame] the knockout ends; the player's place is {}", place);
    StartCoroutine(Finish());
    isEndGame = true;
}

engine::Routine KnockoutGame::Finish() {
    MotorbikeController::SupportAutoDriving(true);
    if (UI_InGame_Main* hud = UI_InGame_Main::Instance(); hud && hud->canvasUI) {
        engine::GameObject* canvas = hud->canvasUI.get();
        auto* group = canvas->GetComponent<engine::CanvasGroup>();
        if (!group) group = canvas->AddComponent<engine::CanvasGroup>();
        group->blocksRaycasts = false;
        group->interactable = false;
    }
    co_await Yielder::WaitForSeconds(1);
    // Looked up after the wait, because the bike may have been destroyed during that second.
    MotorbikeController* player = PlayersBike();
    if (!player) {
        engine::Debug::LogWarning("[KnockoutGame] no player's bike to finish the race for");
        co_return;
    }
    player->resultBoard.onFinish.Invoke(player, false, false);
}
