#pragma once
// The race scene's hub, reached through its static instance. The race set-up joins here with the
// race manager; this holds what the scene switcher waits on.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

class LinkController;

class InGameManager : public engine::Behaviour {
public:
    // The race manager of the loaded race scene, or none.
    static InGameManager* instance() { return _instance.get(); }

    // Set once the grid, the racers and the intro are set up.
    bool initProcessFinished = false;
    // The player's racer.
    std::shared_ptr<LinkController> userLink;
    // The computer racers.
    std::vector<std::shared_ptr<LinkController>> AILinks;
    // A developer cheat forced the player's finishing place to lapPosition.
    bool isCheat = false;
    int lapPosition = -1;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<InGameManager> _instance;
};
