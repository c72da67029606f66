#pragma once
// The window's Dear ImGui pass: made on the first frame that has a receiver of the immediate-mode
// overlay, it draws their buttons over the finished frame, just before the swap.
#include <memory>

union SDL_Event;
struct SDL_Window;

namespace engine::gui {

class ImGuiOverlay {
public:
    ImGuiOverlay(SDL_Window* window, void* glContext);
    ~ImGuiOverlay();
    ImGuiOverlay(const ImGuiOverlay&) = delete;
    ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

    // Feeds an event to the overlay; true when a click lands on one of its buttons, so the game
    // should not see it as well.
    bool Consumes(const SDL_Event& event);
    // Runs the receivers' pass and draws it into the window's framebuffer.
    void Frame();

private:
    bool _hovering = false;  // a button was under the pointer in the last frame
};

}  // namespace engine::gui
