#pragma once
// The choice after a lost tournament round: give it up (the next tournament opens after the
// countdown), or race it again for a rewarded ad. Shown by the reward panel after the loss, and
// by the lobby's tournament entry when the game left a lost round without a choice.
//
// The replay's reward runs once per offer: a second press while the ad is asked for does nothing,
// and the place reported is the one of the race, captured when the panel opened.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class TournamentGiveUpPanel : public engine::Behaviour {
public:
    static constexpr const char* REPLAY_PLACEMENT = "replay_tournament";

    engine::Ref<engine::Button> giveUpBtn;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> replayBtn;
    engine::Ref<engine::GameObject> mess1;
    engine::Ref<engine::GameObject> mess2;
    bool sure = true;

    // Both the give-up and the close button.
    void GiveUp();
    void Replay();

    // A replay ad has been asked for and has not closed yet.
    bool replayPending() const { return _request && !_request->closed; }

    void Awake() override;
    void OnEnable() override;

private:
    struct ReplayRequest {
        bool closed = false;
        bool rewarded = false;
    };
    bool _bound = false;
    int _position = -1;
    std::shared_ptr<ReplayRequest> _request;
};
