#include "content/screens/ResultPanelTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "lobby/LeaderboardPanel.h"
#include "lobby/RewardPanel.h"

namespace content {

engine::GameObject* BuildRewardPanel(engine::Transform* parent) {
    engine::GameObject* panel = engine::UIFactory::NewNode("RewardPanel", parent, engine::UIPlace::Fill())->gameObject();
    panel->AddComponent<RewardPanel>();
    return panel;
}

engine::GameObject* BuildLeaderboardPanel(engine::Transform* parent) {
    engine::GameObject* panel =
        engine::UIFactory::NewNode("LeaderboardPanel", parent, engine::UIPlace::Fill())->gameObject();
    panel->AddComponent<LeaderboardPanel>();
    return panel;
}

}  // namespace content
