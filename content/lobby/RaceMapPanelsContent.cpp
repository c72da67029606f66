#include "content/lobby/LobbyPanels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "lobby/MapPanelV2.h"

namespace content {

// An empty panel until its content is built.
engine::GameObject* BuildModePanel(engine::Transform* parent) {
    engine::GameObject* panel = engine::UIFactory::NewNode("ModePanel", parent, engine::UIPlace::Fill())->gameObject();
    panel->SetActive(false);
    return panel;
}

// An empty panel until its content is built.
engine::GameObject* BuildChapterPanel(engine::Transform* parent) {
    engine::GameObject* panel = engine::UIFactory::NewNode("ChapterPanel", parent, engine::UIPlace::Fill())->gameObject();
    panel->SetActive(false);
    return panel;
}

// An empty panel until its content is built.
engine::GameObject* BuildMapPanel(engine::Transform* parent) {
    engine::GameObject* panel = engine::UIFactory::NewNode("MapPanel", parent, engine::UIPlace::Fill())->gameObject();
    panel->SetActive(false);
    panel->AddComponent<MapPanelV2>();
    return panel;
}

}  // namespace content
