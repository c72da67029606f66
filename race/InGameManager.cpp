#include "race/InGameManager.h"

void InGameManager::Awake() { _instance = this; }

void InGameManager::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}
