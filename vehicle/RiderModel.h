#pragma once
// The record of one rider model: its root, the object that carries the clip player, the ragdoll,
// the suit and helmet parts and its pose blender. The rider controller copies it for each race.
#include "foundation/TuneUpBehaviour.h"
#include "vehicle/BipController.h"

#include "engine/core/GameObject.h"

#include <string>

namespace engine {
class Animation;
}
class RagdollController;

class RiderModel : public TuneUpBehaviour {
public:
    engine::Ref<engine::Transform> root;
    engine::Ref<engine::Transform> subRoot;  // carries the clip player
    engine::Ref<RagdollController> ragdoll;
    engine::Ref<engine::GameObject> suit;    // carries the suit renderer
    engine::Ref<engine::Transform> helmetPosition;
    engine::Ref<engine::GameObject> helmet;
    std::string bipObjectFirstWord = "Bip";
    BipController bip;
    // Authoring switches of the model's template; nothing reads them while the game runs.
    bool update = false;
    bool updateReplaceTemplate = false;

    // The clip player on subRoot (null when there is none).
    engine::Animation* clipPlayer() const;

};
