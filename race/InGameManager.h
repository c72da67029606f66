#pragma once
// The hub of a race scene: it sets the race up over a few frames (the staggered grid, every
// racer's bike, rider, driver and link, the computer bikes' balance, the knockout rules) and hands
// over to the race intro. During the race it is where other parts find the links, the track and
// the lap settings.
#include "data/GameData.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Light;
class Transform;
}  // namespace engine

class InputController;
class LinkController;
class MotorbikeController;
class RiderController;
class RoadData;

class InGameManager : public engine::Behaviour {
public:
    // The minimap's mapping from the ground plane to the map picture.
    class MiniMap {
    public:
        engine::Vector2 positionOffset, finishPositionOffset, pointRatio, pointOffset;
        engine::Vector2 ToPosition(engine::Vector3 position) const;
    };

    static constexpr engine::Vector3 MOTORBIKE_CORVER_COLLIDER_SIZE{1.5f, 1, 4};
    static constexpr float MOTORBIKE_BEGIN_ENGINE_AUDIO_VOLUME = 0.7f;
    static constexpr const char* AUDIO_ID = "Track1";
    static constexpr const char* FINISH_LINE_MINIMAP_PATH = "Prefabs/FinishLineMinimap";

    // The manager of the loaded race scene; null when none is loaded.
    static InGameManager* instance();

    // ---- authored in the scene ----
    std::string mapName;
    engine::Ref<engine::Light> light;
    engine::Ref<engine::GameObject> lensFlare;
    engine::Ref<RoadData> roadData;
    engine::Ref<engine::Transform> motorbikeStartPosition;
    engine::Vector2 motorbikeLineupSpace;
    engine::Ref<engine::Transform> finishLine;
    MiniMap miniMap;
    bool updateCameraPosition = false;
    bool updateMiniMap = false;

    // ---- set at run time ----
    float timeScale = 1;
    GameData::MapAIBalanceData mapAIBalanceData;
    int lapCount = 0;
    int lapPosition = -1;
    std::vector<std::shared_ptr<LinkController>> allLinks;
    int allLinkCount = 0;
    std::vector<std::shared_ptr<LinkController>> AILinks;
    int AILinkCount = 0;
    std::shared_ptr<LinkController> userLink;
    std::vector<engine::Ref<engine::Transform>> motorbikePhysicsRoots;
    std::vector<engine::Ref<MotorbikeController>> listMotoAI;
    std::vector<engine::Ref<engine::GameObject>> listRiders;
    // The knockout rules and the standings panel join with their own code; until then none.
    engine::Ref<engine::Behaviour> knockoutMode;
    engine::Ref<engine::Behaviour> leaderboardController;
    bool isCheat = false;
    bool applicationPause = false;
    bool initProcessFinished = false;
    int _f = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    engine::Routine ProcessAtStart();

    std::shared_ptr<LinkController> CreateUserMotorbike(int positionIndex, engine::Vector3 position, engine::Vector3 positionForward);
    std::shared_ptr<LinkController> CreateAIMotorbike(int positionIndex, engine::Vector3 position, engine::Vector3 positionForward);
    std::shared_ptr<LinkController> SetMotorbike(MotorbikeController* motorbike, int motorbikePositionIndex,
                                                 engine::Vector3 motorbikePosition,
                                                 engine::Vector3 motorbikePositionForward, RiderController* rider,
                                                 InputController* input, bool user);

    LinkController* MotorbikePhysicsRootToLink(const engine::Transform* motorbikePhysicsRoot);
    MotorbikeController* MotorbikePhysicsRootToMotorbike(const engine::Transform* motorbikePhysicsRoot);

    // The editor aids: the camera put behind the start, the minimap mapping from the road's bounds.
    void UpdateCameraPosition();
    void UpdateMiniMap();

private:
    bool _started = false;
};

// The staggered starting grid.
class RodezeSpawn {
public:
    static constexpr float DX = 4;
    static constexpr float DY = 2;
    static engine::Vector3 GetZigZagPosition(engine::Vector3 p0, engine::Vector3 fwr, engine::Vector3 rgt, int index);
    // (column, row) of a slot.
    static engine::Vector2 GetRowCol(int index);
};
