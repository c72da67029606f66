/*
 * Runs Dear ImGui on SDL and OpenGL and implements the Drawer interface with it. Frame opens one
 * bare window over the whole display, lets the receivers draw into it through a short-lived
 * ImGuiDrawer, and renders the result. Consumes passes events to ImGui and decides which ones to
 * keep from the game, judging clicks by the hover state that the last Frame left behind.
 */
#include "engine/gui/ImGuiOverlay.h"

#include "engine/gui/ImmediateGui.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine::gui {

ImGuiOverlay::ImGuiOverlay(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    // The context must exist before the style and the two backends are set up; the destructor
    // takes them down in reverse order.
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the overlay is kept between runs
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    // This shader version needs an OpenGL context of at least 3.3.
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

ImGuiOverlay::~ImGuiOverlay() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiOverlay::Consumes(const SDL_Event& event) {
    // ImGui gets the event whatever the answer, so it also sees releases and pointer movement that
    // go on to the game.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const bool click = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
    // While a text field is being typed in, the keys are the field's, not the game's.
    const bool typing = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    return (click && _hovering) || (typing && ImGui::GetIO().WantCaptureKeyboard);
}

namespace {

ImU32 ToImColor(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

class ImGuiDrawer : public Drawer {
public:
    bool Button(const std::string& text, const Rect& rect) override {
        // A running number keeps buttons with equal text apart. It restarts with each frame's
        // drawer, so a button keeps its identity between press and release as long as the same
        // buttons come before it.
        ImGui::PushID(_id++);
        ImGui::SetCursorScreenPos(At(rect));
        const bool pressed = ImGui::Button(text.c_str(), ImVec2(rect.width, rect.height));
        ImGui::PopID();
        return pressed;
    }
    void Label(const std::string& text, const Rect& rect, const Color& color, int fontSize) override {
        const float size = fontSize > 0 ? static_cast<float>(fontSize) : ImGui::GetFontSize();
        // Drawn straight into the draw list, so a label is no ImGui item and never counts as
        // hovered.
        ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), size, At(rect), ToImColor(color), text.c_str());
    }
    void Box(const std::string& text, const Rect& rect) override {
        ImDrawList* list = ImGui::GetWindowDrawList();
        const ImVec2 a = At(rect);
        const ImVec2 b(a.x + rect.width, a.y + rect.height);
        list->AddRectFilled(a, b, IM_COL32(20, 20, 20, 200), 4);
        list->AddRect(a, b, IM_COL32(140, 140, 140, 255), 4);
        if (!text.empty()) list->AddText(ImVec2(a.x + 6, a.y + 4), IM_COL32_WHITE, text.c_str());
    }
    void BeginScrollView(const std::string& id, const Rect& rect, float contentHeight, float& scrollY) override {
        ImGui::SetCursorScreenPos(At(rect));
        ImGui::BeginChild(id.c_str(), ImVec2(rect.width, rect.height), false);
        // An invisible item of the full content height gives the child window its scroll range,
        // since labels and boxes take up no layout space.
        ImGui::Dummy(ImVec2(1, contentHeight));
        // Sets the scroll just when the caller has changed it since the view was last closed. If
        // it was left at 120 and 120 comes in, the user's own scrolling goes on undisturbed.
        if (_setScroll.count(id) == 0 || _setScroll[id] != scrollY) ImGui::SetScrollY(scrollY);
        _origins.push_back(ImGui::GetWindowPos());
        // Content is placed relative to this origin. With the view at y = 26 and scrolled by 100,
        // a line at y = 120 lands at 46.
        _origins.back().y -= ImGui::GetScrollY();
        _scrolls.push_back({id, &scrollY});
    }
    void EndScrollView() override {
        if (_scrolls.empty()) return;
        *_scrolls.back().second = ImGui::GetScrollY();
        // Remembers the value just handed back to the caller, which is what BeginScrollView
        // compares with next time.
        _setScroll[_scrolls.back().first] = ImGui::GetScrollY();
        _scrolls.pop_back();
        _origins.pop_back();
        ImGui::EndChild();
    }
    bool TextField(const std::string& id, std::string& text, const Rect& rect, bool focus) override {
        ImGui::SetCursorScreenPos(At(rect));
        ImGui::PushItemWidth(rect.width);
        if (focus) ImGui::SetKeyboardFocusHere();
        char buffer[512];
        // At most 511 bytes fit beside the closing zero; longer text comes back shortened.
        const std::size_t n = std::min(text.size(), sizeof(buffer) - 1);
        text.copy(buffer, n);
        buffer[n] = 0;
        // The ## prefix hides the label but still identifies the field. The result is true just on
        // Enter, while the text is copied back on every call.
        const bool enter = ImGui::InputText(("##" + id).c_str(), buffer, sizeof(buffer), ImGuiInputTextFlags_EnterReturnsTrue);
        ImGui::PopItemWidth();
        text = buffer;
        return enter;
    }

private:
    ImVec2 At(const Rect& rect) const {
        const ImVec2 o = _origins.empty() ? ImVec2(0, 0) : _origins.back();
        return ImVec2(o.x + rect.x, o.y + rect.y);
    }
    int _id = 0;
    std::vector<ImVec2> _origins;
    std::vector<std::pair<std::string, float*>> _scrolls;
    // Static because the drawer lives for one frame, while this must last until the next.
    static inline std::map<std::string, float> _setScroll;  // the scroll each view was last left at
};

}  // namespace

void ImGuiOverlay::Frame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing;
    ImGui::Begin("##overlay", nullptr, flags);
    ImGuiDrawer drawer;
    RunPass(drawer);
    // Read after the pass, when all items are known. Counting active items keeps a release with
    // the overlay if the pointer slid off a pressed button.
    _hovering = ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive();
    // Keys held when a field takes the keyboard must not stay held for the game.
    if (io.WantCaptureKeyboard && !WantsKeyboard()) Input::ReleaseAll();
    // Stored after the check above, which compares it with the previous frame so that keys are
    // released just once, when the field takes the keyboard.
    SetWantsKeyboard(io.WantCaptureKeyboard);
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine::gui
