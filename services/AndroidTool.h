#pragma once
// Helpers over the phone platform's bridge: the current activity, work on the platform's UI thread,
// system services, permission checks, the media scanner, the share sheet, an app restart, and the
// plain-text clipboard. Work given to the UI thread runs there, not on the game's main thread.
#include <functional>
#include <string>

namespace platform {
class SystemService;
}

class AndroidTool {
public:
    static const std::string& currentActivity();
    static void runOnUiThread(std::function<void()> onProcess);
    // On the UI thread: the system service named by the activity constant (null when there is none),
    // released once onProcess returns or throws.
    static void ProcessSystemService(const std::string& serviceClass, std::function<void(platform::SystemService*)> onProcess);
    static bool CheckPermission(const std::string& permission);
    // Only files inside the game's data folder; anything else is refused.
    static void GalleryRefresh(const std::string& path);
    static void Share(const std::string& subject, const std::string& text, const std::string& path, const std::string& type);
    // Saves as a quit does, then starts the game again.
    static void Restart();
};

class ClipboardTool {
public:
    static void text(const std::string& value);
};
