#pragma once
// The tournament entry among the race modes: locked below its level, counting down after a round
// or tournament ends, or open with the marks of the round to race (three rounds, three marks).
// Open, its press prepares the round and asks the lobby for the upgrade panel before the race;
// when the game was left on a lost round, it offers the give-up choice instead.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/PerRun.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class TournamentData;
class TournamentGiveUpPanel;

class TournamentModeButton : public engine::Behaviour {
public:
    static constexpr const char* LOCKED_TEXT = "参赛 等级";
    static constexpr const char* NAME_TEXT = "锦标赛 ";
    static constexpr const char* CONNECT_TEXT = "Please connect to the internet to join the knockout challenge!";

    class TournamentChildFrame {
    public:
        engine::Ref<engine::GameObject> root;
        void SetActive(bool active);
        bool IsActiveSelf() const;
    };
    class TournamentProgressFrame : public TournamentChildFrame {
    public:
        engine::Ref<engine::GameObject> round1, round2, round3;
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
    // Shown over the open state while the current round stands lost.
    engine::Ref<engine::GameObject> lostGO;
    // The choice offered for a lost round.
    engine::Ref<TournamentGiveUpPanel> giveUpPanel;
    // The first press of a locked or counting-down entry in this run was reported.
    static inline engine::PerRun<bool> lockTrackLock{false};

    void OnClickPlayTournament();
    void StartTournament();
    // The marks of the round to race: the first round not yet completed.
    void CheckProgress(const TournamentData& tournament);
    // Reads the state again from the tournament data (as each enabling does).
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowOpen(const TournamentData* tournament);
    bool _bound = false;
};
