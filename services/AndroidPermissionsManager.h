#pragma once
// Runtime permissions. The answer of a request reaches the caller on the game's main thread.
#include "engine/core/Event.h"

#include <functional>
#include <string>

class AndroidPermissionsManager {
public:
    enum class Result { PermissionGranted = 0, PermissionDenied = 1, PermissionDeniedAndDontAskAgain = 2 };

    // The listener the permission service calls back, one handler per answer.
    class Callback {
    public:
        engine::Event<std::string> _OnPermissionGranted;
        engine::Event<std::string> _OnPermissionDenied;
        engine::Event<std::string> _OnPermissionDeniedAndDontAskAgain;

        void OnPermissionGranted(const std::string& name) { _OnPermissionGranted.Invoke(name); }
        void OnPermissionDenied(const std::string& name) { _OnPermissionDenied.Invoke(name); }
        // Without a handler of its own, a denial for good is a denial.
        void OnPermissionDeniedAndDontAskAgain(const std::string& name);
    };

    static bool IsPermissionGranted(const std::string& permissionName);
    static void RequestPermission(const std::string& permissionName, std::function<void(Result)> onResult);
};
