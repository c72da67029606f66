#pragma once
// The rider model templates ("Prefab/Rider/Model/<rider>"): a RiderModel root with its ragdoll, a clip-player
// object "Sub Root" holding the 31-bone skeleton, a simple shaped part on every bone (suit-coloured
// body, skin face, gloves and boots), the suit object "Suit" (the chest) whose material dresses the
// body, the helmet anchor "Helmet Position" on the head, and the clips of
// assets/Animations/Rider. A clip file that is missing or broken is logged and left out; the model
// then stays in its bind pose for it.
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class RiderData;

namespace content {

struct RiderLook {
    std::string name;    // the model object's name
    float skin[3];       // face colour
    float suit[3];       // default suit colour (until a suit is dressed)
    float height = 1;    // uniform scale of the skeleton
};

inline constexpr const char* RIDER_MODEL_FOLDER = "Prefab/Rider/Model";
// The looks of the catalogue's riders.
const std::vector<RiderLook>& RiderLooks();
// Builds one model (the RiderModel's object).
engine::GameObject* BuildRiderModel(const RiderLook& look, engine::Transform* parent = nullptr);
// The catalogue rider: a RiderController holding the rider's model, bound to its record.
engine::GameObject* BuildRider(RiderData& record);
// Registers "Prefab/Rider/Model/<name>" for every look, the catalogue riders at their records'
// template paths ("Prefab/Rider/<name>"), the catalogue's suits and helmets and the "Rider/Player"
// shader.
void RegisterRiderTemplates();

}  // namespace content
