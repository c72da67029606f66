/*
 * Registers the builders of the two canvas roots and of the curtain, wait and toast overlays under
 * the UI asset path plus their name. An overlay builder makes a detached full-size node with a
 * panel, hangs its widgets under it, then adds the screen's component and stores in its fields the
 * widgets it works with. The same call goes on to register the race, top bar and cheat keypad
 * templates.
 */
#include "content/screens/ScreenTemplates.h"
#include "content/ui/UiBits.h"

#include "content/devtools/DevToolsContent.h"
#include "content/lobby/TopBarContent.h"
#include "content/screens/RaceScreenTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "screens/UI.h"
#include "screens/UI_Curtain.h"
#include "screens/UI_Toast.h"
#include "screens/UI_Wait.h"

#include <string>

namespace content {

namespace {

std::string PathOf(const char* name) { return std::string(UI::ASSET_PATH) + name; }

// A screen's root node stretched over its parent, with one widget panel.
engine::GameObject* ScreenRoot(const char* name, int depth = 0) {
    engine::RectTransform* rect = UIFactory::NewNode(name, nullptr, UIPlace::Fill());
    rect->gameObject()->AddComponent<engine::UIPanel>()->depth = depth;
    return rect->gameObject();
}

engine::GameObject* MakeRoot(const char* name, int sortingOrder) {
    engine::Canvas* canvas = UIFactory::NewCanvas(name);
    canvas->sortingOrder = sortingOrder;
    return canvas->gameObject();
}

}  // namespace

void RegisterScreenTemplates() {
    using engine::Resources;
    // The 2D root gets sorting order 10 and the 3D root 0, so the two canvases never tie.
    Resources::RegisterTemplate(PathOf(UI::ROOT_2D_NAME), [] { return MakeRoot(UI::ROOT_2D_NAME, 10); });
    Resources::RegisterTemplate(PathOf(UI::ROOT_3D_NAME), [] { return MakeRoot(UI::ROOT_3D_NAME, 0); });

    Resources::RegisterTemplate(PathOf("UI_Curtain"), [] {
        engine::GameObject* go = ScreenRoot("UI_Curtain");
        engine::Image* sprite = UIFactory::NewImage("Curtain", go->transform(), UIPlace::Fill(), Color::black());
        sprite->raycastTarget = true;  // a curtain that is up takes the presses under it
        go->AddComponent<UI_Curtain>()->UI_curtain = sprite;
        return go;
    });

    Resources::RegisterTemplate(PathOf("UI_Wait"), [] {
        engine::GameObject* go = ScreenRoot("UI_Wait");
        UIFactory::NewImage("Dim", go->transform(), UIPlace::Fill(), Color(0, 0, 0, 0.45f));
        engine::Text* spinner = Label("Progress", go->transform(), UIPlace::At({0.5f, 0.5f}, {}, {400, 80}), "PLEASE WAIT...", 40);
        // The label starts inactive, so a new wait screen shows only the dim layer until the
        // object stored in UI_androidProgressbar is activated.
        spinner->gameObject()->SetActive(false);
        go->AddComponent<UI_Wait>()->UI_androidProgressbar = spinner->gameObject();
        return go;
    });

    Resources::RegisterTemplate(PathOf("UI_Toast"), [] {
        // Depth 50 sets the toast apart from the curtain and the wait screen, which keep the
        // default depth of 0.
        engine::GameObject* go = ScreenRoot("UI_Toast", 50);
        engine::Image* frame = UIFactory::NewImage("Frame", go->transform(), UIPlace::At({0.5f, 0.3f}, {}, {400, 80}),
                                                   Color(0.08f, 0.08f, 0.1f, 0.9f));
        // The label is a child of the frame and fills it, so it moves and hides together with the
        // frame.
        engine::Text* label = Label("Contents", frame->transform(), UIPlace::Fill(), "", 32);
        auto* toast = go->AddComponent<UI_Toast>();
        toast->UI_frame = frame;
        toast->UI_contents = label;
        return go;
    });

    RegisterRaceScreenTemplates();
    RegisterTopBarTemplates();
    RegisterCheatKeypadTemplate();
}

}  // namespace content
