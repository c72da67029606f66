#pragma once
// The knockout race: no finish by laps; every TIME_TO_KILL seconds the rearmost participant is
// eliminated, until only the qualifying places are left or the player is out.
//
// Set-up: the race manager adds this component to its own object and fills `participants` with
// every racer's bike in grid order (the player's last); the race HUD sets `isStarted` after "GO!"
// and again when the game resumes from pause.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

class MotorbikeController;

class KnockoutGame : public engine::Behaviour {
public:
    static constexpr int TIME_TO_KILL = 15;
    static constexpr int DELAY = 1;

    // Seconds left before the next elimination.
    float currentTime = TIME_TO_KILL;
    bool isStarted = false;
    bool isEndGame = false;
    std::vector<engine::Ref<MotorbikeController>> participants;
    std::vector<engine::Ref<MotorbikeController>> losers;
    engine::Ref<MotorbikeController> currentLoser;
    // The places that qualify: the knockout ends when no more participants than this are left.
    int minPlayerKnockout = 0;
    // Above 0 for a moment after each elimination (the HUD names the rider just eliminated).
    float delay = 0;

    // The player's bike is the rearmost participant right now.
    bool IsPlayerLast() const;
    // Finds `currentLoser`.
    void SortRacer();
    engine::Routine Finish();

    void OnEnable() override;
    void Update() override;

    // The rearmost of the bikes: the smallest order key, the earliest in the list on a tie; null
    // for an empty list.
    static MotorbikeController* Rearmost(const std::vector<engine::Ref<MotorbikeController>>& bikes);

private:
    MotorbikeController* PlayersBike() const;
    void Eliminate(MotorbikeController* loser);
    void EndGame(bool playerEliminated);
};
