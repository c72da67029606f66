/*
 * Picks one of three round pictures each time the panel is enabled. OnEnable reads the round
 * index, PictureFor turns it into a picture, and the others are switched off.
 */
#include "lobby/TournamentTutorialPanel.h"

#include "data/GamePlaying.h"
#include "data/TournamentGameData.h"
#include "engine/core/GameObject.h"
#include "lobby/ClickBinding.h"
#include "services/AppEventTracker.h"

#include <algorithm>

void TournamentTutorialPanel::Awake() {
    if (_bound) return;
    _bound = true;
    BindClick<TournamentTutorialPanel>(closeArea.get(), this, [](TournamentTutorialPanel& p) { p.Close(); });
}

engine::GameObject* TournamentTutorialPanel::PictureFor(int roundIndex) const {
    engine::GameObject* pictures[] = {round1.get(), round2.get(), round3.get()};
    engine::GameObject* found = nullptr;
    // The last picture set up to the index wins: index 1 without round2 falls back to round1, and
    // index 5 is cut to 2. A negative index finds none.
    for (int i = 0; i <= std::min(roundIndex, 2); ++i)
        if (pictures[i]) found = pictures[i];
    return found;
}

void TournamentTutorialPanel::OnEnable() {
    const GamePlaying* playing = GamePlaying::instance();
    if (!playing || playing->raceType != GameData::RaceType::Tournament) {
        gameObject()->SetActive(false);
        return;
    }
    // Raising a negative index to 0 keeps the first picture on show.
    const int index = std::max(0, TournamentGameData::Instance()->easyData.currentTournamentRoundIndex);
    engine::GameObject* shown = PictureFor(index);
    for (engine::GameObject* picture : {round1.get(), round2.get(), round3.get()})
        if (picture) picture->SetActive(picture == shown);
}

void TournamentTutorialPanel::Close() {
    gameObject()->SetActive(false);
    AppEventTracker::PushEvent_ClickButton("knockout_tut", "close");
}
