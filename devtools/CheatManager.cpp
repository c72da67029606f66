#include "devtools/CheatManager.h"

#include "engine/core/Debug.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventKey.h"

#include <string>

void CheatManager::GamePlay(int code) {
    if (code == 0) {
        isAutoPlay = true;
        if (EventDispatcher* bus = EventDispatcher::Instance()) bus->dispatch(EventKey::RequestAutoDriveOn);
    } else if (code == 1) {
        isAutoPlay = false;
        if (EventDispatcher* bus = EventDispatcher::Instance()) bus->dispatch(EventKey::RequestAutoDriveOff);
    } else {
        engine::Debug::LogWarning("GamePlay: unknown code " + std::to_string(code));
    }
}
