#include "content/lobby/LobbyPanels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

namespace content {

// An empty panel until its content is built.
engine::GameObject* BuildUpgradePanel(engine::Transform* parent) {
    engine::GameObject* panel = engine::UIFactory::NewNode("UpgradePanel", parent, engine::UIPlace::Fill())->gameObject();
    panel->SetActive(false);
    return panel;
}

}  // namespace content
