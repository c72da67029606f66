/*
 * Looks the toast up on each call, so a missing one costs only a warning with both texts.
 */
#include "lobby/LockToast.h"

#include "engine/core/Debug.h"
#include "lobby/TheToast.h"

void ShowLockToast(const std::string& title, const std::string& content) {
    if (TheToast* toast = TheToast::Instance.get()) {
        toast->ShowToast(title, content, "GO");
        return;
    }
    engine::Debug::LogWarningFormat("[Toast] no lobby toast to show {}: {}", title, content);
}
