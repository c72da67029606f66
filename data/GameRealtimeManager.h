#pragma once
// The pause and quit handler: a run-long service that the options and the player state touch early
// in start-up so that it exists before the first pause. Its pause, quit and save handling join this
// class in place.
#include "foundation/SingletonService.h"

class GameRealtimeManager : public SingletonService<GameRealtimeManager> {
public:
    // The service (made on first use, kept across scene loads); null without a world or once the
    // app quits.
    static GameRealtimeManager* instance();

private:
    static inline engine::Ref<GameRealtimeManager> _instance;
};
