#include "data/GameRealtimeManager.h"

GameRealtimeManager* GameRealtimeManager::instance() {
    if (!_instance.get()) _instance = NewInstance();
    return _instance.get();
}
