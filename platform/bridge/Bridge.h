#pragma once
// The phone platform's bridge, as the game's helpers see it: the current activity, work on the
// platform's UI thread, system services by name, permissions, the media scanner, the share sheet,
// the clipboard and an app restart.
//
// The desktop bridge: the game's window is the current activity; the platform UI thread is a thread
// of the bridge's own (a runnable that throws is caught and logged there); permissions answer what
// the setting "bridge.permission.<name>" says ("granted" by default, "denied", "denied_forever"),
// the request's answer arriving later on another thread; sharing and the gallery refresh take only
// files inside the data folder and are recorded and logged; the clipboard is the desktop's, set on
// the main thread; a restart quits as the game quits (saving) and starts the game again.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform {

enum class PermissionAnswer { Granted = 0, Denied = 1, DeniedAndDontAskAgain = 2 };

// A system service handle, released when the last holder lets go.
class SystemService {
public:
    virtual ~SystemService() = default;
    virtual std::string name() const = 0;
};

class ClipboardService : public SystemService {
public:
    std::string name() const override { return "clipboard"; }
    // Any thread: the text reaches the desktop's clipboard on the main thread.
    void SetPrimaryClip(const std::string& label, const std::string& text);
};

struct BridgeRecord {
    std::string operation;  // "share", "gallery_refresh", "restart", "clipboard"
    std::vector<std::string> arguments;
};

class Bridge {
public:
    virtual ~Bridge() = default;

    // A name for the current activity; empty when there is none.
    virtual std::string CurrentActivity() = 0;
    virtual void RunOnUiThread(std::function<void()> runnable) = 0;
    // The service named by an activity constant ("CLIPBOARD_SERVICE"); null when there is none.
    virtual std::shared_ptr<SystemService> GetSystemService(const std::string& serviceConstant) = 0;
    virtual bool CheckPermission(const std::string& permission) = 0;
    // The answer arrives later, on a platform thread.
    virtual void RequestPermission(const std::string& permission, std::function<void(PermissionAnswer)> onAnswer) = 0;
    // False (and nothing done) for a path outside the data folder.
    virtual bool GalleryRefresh(const std::string& path) = 0;
    virtual bool Share(const std::string& subject, const std::string& text, const std::string& path,
                       const std::string& type) = 0;
    virtual void Restart() = 0;

    static Bridge& Instance();
    static void SetInstance(std::shared_ptr<Bridge> bridge);
    // Whether a restart was asked for in this run (the game's main starts itself again after the quit).
    static bool restartRequested();
    static void ClearRestart();
    // The canonical form of `path` when it names a file inside the data folder, else empty.
    static std::string InsideDataFolder(const std::string& path);
};

class DesktopBridge : public Bridge {
public:
    DesktopBridge();
    ~DesktopBridge() override;

    std::string CurrentActivity() override;
    void RunOnUiThread(std::function<void()> runnable) override;
    std::shared_ptr<SystemService> GetSystemService(const std::string& serviceConstant) override;
    bool CheckPermission(const std::string& permission) override;
    void RequestPermission(const std::string& permission, std::function<void(PermissionAnswer)> onAnswer) override;
    bool GalleryRefresh(const std::string& path) override;
    bool Share(const std::string& subject, const std::string& text, const std::string& path,
               const std::string& type) override;
    void Restart() override;

    // Waits until the UI thread has run everything given so far.
    void Flush();
    std::vector<BridgeRecord> records() const;
    // The last text put on the clipboard (also where the desktop has none, headless).
    static std::string clipboardText();
    // The platform UI thread's id, for tests.
    std::thread::id uiThreadId() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace platform
