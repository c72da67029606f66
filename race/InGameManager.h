#pragma once
// The race scene's hub, reached through its static instance. The race set-up joins here with the
// race manager; this holds what the scene switcher waits on.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

class LinkController;
class RoadData;

class InGameManager : public engine::Behaviour {
public:
    // The race manager of the loaded race scene, or none.
    static InGameManager* instance() { return _instance.get(); }

    // Set once the grid, the racers and the intro are set up.
    bool initProcessFinished = false;
    // The player's racer.
    std::shared_ptr<LinkController> userLink;
    // What the race screens read and write; the race set-up fills them.
    engine::Ref<RoadData> roadData;
    float timeScale = 1;
    int lapCount = 0;
    int lapPosition = -1;
    std::vector<std::shared_ptr<LinkController>> allLinks;
    int allLinkCount = 0;
    // The knockout rules and the standings panel join with their own code; until then none.
    engine::Ref<engine::Behaviour> knockoutMode;
    engine::Ref<engine::Behaviour> leaderboardController;
    bool isCheat = false;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<InGameManager> _instance;
};
