#include "race/InGameManager.h"

#include "vehicle/LinkController.h"

void InGameManager::Awake() { _instance = this; }

void InGameManager::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}
