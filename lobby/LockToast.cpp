#include "lobby/LockToast.h"

#include "engine/core/Debug.h"

void ShowLockToast(const std::string& title, const std::string& content) {
    // Until the lobby's message box exists the message goes to the log.
    engine::Debug::LogFormat("[Toast] {}: {} (GO)", title, content);
}
