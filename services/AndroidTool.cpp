/*
 * Forwards phone services to the platform bridge. Service work is queued through runOnUiThread,
 * and ClipboardTool builds on that path. The permission check, gallery refresh and share turn a
 * standard exception into a logged warning, while the other calls let it through.
 */
#include "services/AndroidTool.h"

#include "engine/core/Debug.h"
#include "platform/bridge/Bridge.h"

#include <exception>

const std::string& AndroidTool::currentActivity() {
    // Asked for once, on the first call, and then kept for the life of the process.
    static const std::string activity = platform::Bridge::Instance().CurrentActivity();
    return activity;
}

void AndroidTool::runOnUiThread(std::function<void()> onProcess) {
    platform::Bridge::Instance().RunOnUiThread(std::move(onProcess));
}

void AndroidTool::ProcessSystemService(const std::string& serviceClass, std::function<void(platform::SystemService*)> onProcess) {
    runOnUiThread([serviceClass, onProcess = std::move(onProcess)] {
        // The shared pointer lives in this scope, so the raw pointer passed on must not be kept
        // after onProcess returns.
        std::shared_ptr<platform::SystemService> service = platform::Bridge::Instance().GetSystemService(serviceClass);
        if (onProcess) onProcess(service.get());
    });
}

bool AndroidTool::CheckPermission(const std::string& permission) {
    try {
        return platform::Bridge::Instance().CheckPermission(permission);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("[AndroidTool] CheckPermission: ") + e.what());
        // A failed check counts as not granted.
        return false;
    }
}

void AndroidTool::GalleryRefresh(const std::string& path) {
    try {
        platform::Bridge::Instance().GalleryRefresh(path);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("[AndroidTool] GalleryRefresh: ") + e.what());
    }
}

void AndroidTool::Share(const std::string& subject, const std::string& text, const std::string& path, const std::string& type) {
    try {
        platform::Bridge::Instance().Share(subject, text, path, type);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("[AndroidTool] Share: ") + e.what());
    }
}

void AndroidTool::Restart() { platform::Bridge::Instance().Restart(); }

void ClipboardTool::text(const std::string& value) {
    // value is captured by copy because the lambda may run after text has returned.
    AndroidTool::ProcessSystemService("CLIPBOARD_SERVICE", [value](platform::SystemService* service) {
        // A cast from null gives null, so a missing service and one of another type both end in
        // the throw.
        auto* clipboard = dynamic_cast<platform::ClipboardService*>(service);
        if (!clipboard) throw std::runtime_error("no clipboard service");
        clipboard->SetPrimaryClip("text", value);
    });
}
