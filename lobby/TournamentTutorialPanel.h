#pragma once
// The knockout tutorial over a tournament race's opening: the picture of the round being raced
// (each of the three rounds has its own). Outside tournament races it hides itself; a press
// anywhere on it closes it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class TournamentTutorialPanel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> round1, round2, round3;
    // The panel's own surface: a press anywhere on it.
    engine::Ref<engine::Button> closeArea;

    // The picture shown for a round index (0-based); past the last picture, the last one.
    engine::GameObject* PictureFor(int roundIndex) const;
    void Close();

    void Awake() override;
    void OnEnable() override;

private:
    bool _bound = false;
};
