#pragma once
// A free-cash button of the lobby screens: a rewarded advertisement pays a fixed amount, which
// flies to the top bar's coin target.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

class RewardButton : public engine::Behaviour {
public:
    static constexpr int DEFAULT_CASH = 2000;

    std::string position;        // the click event's position and the ad placement's suffix
    std::string cashFxPosition;  // part of the cash event's position
    engine::Ref<engine::Button> button;
    int cash = DEFAULT_CASH;

    void GetReward();
    // Developer aid: logs the top bar's cash target.
    void Check();

    // Pays `cash` through the game manager's cash blast, the coins flying from `from` to `target`;
    // with no target left (its bar is gone) the cash is credited without the flight.
    static void PayCash(engine::Transform* target, engine::GameObject* from, const std::string& cashPosition, int cash);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Register();
    engine::Ref<engine::Button> _registered;  // the button GetReward is on
};
