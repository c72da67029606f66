#pragma once
// The balancer on every computer bike: a boost off the start, alternating slow and fast phases in
// the first part of a classic race, a penalty for running far ahead of the player and a bonus for
// falling far behind, applied through the bike's speed modifier and extra speed.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "race/AIData.h"

#include <string>

class AIController;
class MotorbikeController;

class AISystemUpdater : public engine::Behaviour {
public:
    class Stats {
    public:
        float speed = 0, torque = 0, curve = 0, brakeTorque = 0;
        // "0.00 | 0.00 | 0.00 | 0.00"
        std::string ToString() const;
    };

    engine::Ref<MotorbikeController> aiMotorController;
    engine::Ref<AIController> aiController;
    // The slot's modifier, owned by the balance asset.
    AIStatsModifier* statsModifier = nullptr;
    engine::Ref<MotorbikeController> playerController;
    bool init = false;
    engine::Vector2 startStats;
    float modifyValue = 1;
    float followSpeedExtra = 0;
    float extraValue = 0;
    float modifierOverrideTimeChange = 0, modifierOverrideTimeKeep = 0;
    bool isJustBehindBefore = false;
    AIStatsModifier overrider;
    float veloc = 0;
    float delayKnockoutD = 0;
    int lastKnockoutPhase = -1;
    float targetModify = 0;
    int phaseIndex = 0;
    int intervalCount = 0;
    float timeKeep = 0, timeChange = 0;
    // The bot's progress at the start signal, where the start boost is measured from.
    float gridProgress = 0;
    bool gridProgressTaken = false;

    // How far a bike has come in the race, in order-key units (100 per line plus metres past it),
    // without the lap jump of the order key: it grows smoothly across line 0, so the difference
    // of two bikes' progress is the gap between them.
    static float Progress(const MotorbikeController& bike, int lineCount);

    void LoadData(int index);
    engine::Routine Init(MotorbikeController* controller);
    void SetController(AIController* controller);
    // The bot takes the player's base stats with the map value's upgrade on top.
    static void SetDataBaseOnPlayer(MotorbikeController* bot, MotorbikeController* player, float modifier);

    void Update() override;

    enum class PhaseKind { None, Normal, Knockout };
    PhaseKind ShouldWeUpdate() const;
    // The knockout phases that keep the player in contention once few participants remain.
    void CheckKnockoutPhase(float distance);
    void UpdatePhase();
    // `rearm`: at the end of the keep part both timers start over (the normal phases); without
    // it they are spent and the phase is over (the override phase).
    void UpdatePhaseStats(const AIStatsModifier& m, float& change, float& keep, bool rearm = true);
    void NextInterval();

private:
    void Apply();
};

// A scene marker with no behaviour of its own.
class AIOrderController : public engine::Behaviour {};
