#pragma once
// The tournament entry among the race modes: locked, counting down, or open with its round
// progress. Only its parts are here so far; the tournament screens give it its behaviour.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class TournamentModeButton : public engine::Behaviour {
public:
    class TournamentChildFrame {
    public:
        engine::Ref<engine::GameObject> root;
        void SetActive(bool active);
        bool IsActiveSelf() const;
    };
    class TournamentProgressFrame : public TournamentChildFrame {
    public:
        engine::Ref<engine::GameObject> round1, round2;
    };
    class CountDownFrame : public TournamentChildFrame {
    public:
        engine::Ref<engine::Text> countDownText;
    };
    class LockedFrame : public TournamentChildFrame {
    public:
        engine::Ref<engine::Text> unlockAt;
    };

    TournamentProgressFrame tournamentProgress;
    CountDownFrame countDown;
    LockedFrame locker;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> raceGO;
    engine::Ref<engine::Text> tournamentName;

    // Logged only, until the tournament screens are built.
    void OnClickPlayTournament();
    void StartTournament();

    void Awake() override;

private:
    bool _bound = false;
};
