#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, resizable, vsync off unless the
// quality settings ask for it. It installs the OpenGL renderer while it lives, turns SDL's events
// into input events, focus and pause notifications (focus lost, minimised) and quit requests.
#include "engine/input/KeyCode.h"

#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
    std::string title = "Motorace";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool hidden = false;
};

class Window {
public:
    // Whether a display can be opened at all (false under no X server); `why` tells the reason.
    static bool DisplayAvailable(std::string* why = nullptr);
    // Null, with the reason in `error`, when the window or its OpenGL context cannot be made.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads every pending window event and posts what it means.
    void PumpEvents();
    // Queues a key or typed text as the desktop sends it, for the next PumpEvents (tests).
    void PushKeyEvent(KeyCode key, bool down);
    void PushTextEvent(const std::string& text);
    // Shows the last rendered frame.
    void Present();
    int drawableWidth() const;
    int drawableHeight() const;
    std::string rendererName() const;

private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
