#pragma once
// The only component of the game's first scene: it makes the audio manager and the game data the
// run's instances and loads the start-up scene. (A desktop screen does not sleep while the game runs,
// so there is no sleep time-out to switch off.)
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"

class AudioController;
class GameData;

class PreInitialize : public engine::Behaviour {
public:
    static constexpr const char* NEXT_LOAD_LEVEL_NAME = "Initialize";

    engine::Ref<AudioController> audioController;
    GameData* gameData = nullptr;

    void Start() override;

private:
    engine::Routine Process();
};
