#include "engine/gui/ImGuiOverlay.h"

#include "engine/gui/ImmediateGui.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <string>

namespace engine::gui {

ImGuiOverlay::ImGuiOverlay(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the overlay is kept between runs
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

ImGuiOverlay::~ImGuiOverlay() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiOverlay::Consumes(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    const bool click = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
    return click && _hovering;
}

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
    int id = 0;
    RunPass([&id](const std::string& text, const Rect& rect) {
        ImGui::PushID(id++);
        ImGui::SetCursorScreenPos(ImVec2(rect.x, rect.y));
        const bool pressed = ImGui::Button(text.c_str(), ImVec2(rect.width, rect.height));
        ImGui::PopID();
        return pressed;
    });
    _hovering = ImGui::IsAnyItemHovered();
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine::gui
