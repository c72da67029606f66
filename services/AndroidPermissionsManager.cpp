/*
 * Checks and requests runtime permissions through the platform bridge and gives the caller one
 * Result. A request for a permission already held is answered at once; otherwise three handlers,
 * one per answer, are attached to a shared Callback, and the bridge's answer selects which one
 * fires. Shared pointers captured by the closures keep the Callback and the caller's function
 * alive after RequestPermission returns.
 */
#include "services/AndroidPermissionsManager.h"

#include "foundation/RunOnGameThread.h"
#include "platform/bridge/Bridge.h"

#include <memory>

void AndroidPermissionsManager::Callback::OnPermissionDeniedAndDontAskAgain(const std::string& name) {
    if (!_OnPermissionDeniedAndDontAskAgain.Empty()) _OnPermissionDeniedAndDontAskAgain.Invoke(name);
    else _OnPermissionDenied.Invoke(name);
}

bool AndroidPermissionsManager::IsPermissionGranted(const std::string& permissionName) {
    return platform::Bridge::Instance().CheckPermission(permissionName);
}

void AndroidPermissionsManager::RequestPermission(const std::string& permissionName, std::function<void(Result)> onResult) {
    if (IsPermissionGranted(permissionName)) {
        // This answer arrives before RequestPermission returns, on the calling thread, so callers
        // must cope with being called back immediately.
        if (onResult) onResult(Result::PermissionGranted);
        return;
    }
    auto callback = std::make_shared<Callback>();
    // Shared so that the three handlers use one copy of the function; an empty function is allowed
    // and is tested before the call.
    auto result = std::make_shared<std::function<void(Result)>>(std::move(onResult));
    auto handler = [result](Result r) {
        return [result, r](std::string) {
            if (*result) (*result)(r);
        };
    };
    callback->_OnPermissionGranted.Add(handler(Result::PermissionGranted));
    callback->_OnPermissionDenied.Add(handler(Result::PermissionDenied));
    callback->_OnPermissionDeniedAndDontAskAgain.Add(handler(Result::PermissionDeniedAndDontAskAgain));
    platform::Bridge::Instance().RequestPermission(permissionName, [callback, permissionName](platform::PermissionAnswer answer) {
        // The service answers on a thread of its own; the caller hears it on the main thread.
        RunOnGameThread::Run([callback, permissionName, answer] {
            switch (answer) {
                case platform::PermissionAnswer::Granted: callback->OnPermissionGranted(permissionName); break;
                case platform::PermissionAnswer::Denied: callback->OnPermissionDenied(permissionName); break;
                case platform::PermissionAnswer::DeniedAndDontAskAgain:
                    callback->OnPermissionDeniedAndDontAskAgain(permissionName);
                    break;
            }
        });
    });
}
