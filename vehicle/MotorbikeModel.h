#pragma once
// The visual and collision model of a bike: the root that the kinematic model moves (its origin is
// the rear wheel's contact point), the reference points the probes start from, the visible render
// (detached during a race), the moving parts, the effects and the sound anchor. The bike template
// builds one; a race clones it. Its collision body reports walls, other bikes and obstacles; a hard
// hit throws the player's rider off and the bike is put back on the track.
#include "foundation/TransformHelper.h"
#include "foundation/TuneUpBehaviour.h"

#include "engine/core/Event.h"
#include "engine/physics/Collision.h"
#include "engine/render/Renderer.h"
#include "engine/time/Routine.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

class AIController;
class BackfireController;
class BrakeLightController;
class DistanceLOD;
class FrontRearTireSkidController;
class LinkController;
class MotorbikeController;
class ParticleController;

class MotorbikeModel : public TuneUpBehaviour {
public:
    static constexpr std::array<float, 4> DISTANCE_LODS{20, 40, 80, 160};  // not read
    static constexpr int DEFAULT_TIRE_ID = 2;                             // not read
    static constexpr float ROAD_DUST_Y = 0.1f;
    // Layers of the collision contract with the track.
    static constexpr int RESPAWN_IMMUNITY_LAYER = 7;
    static constexpr int BIKE_LAYER = 9;
    static constexpr int ROAD_LIMIT_LAYER = 10;
    // A bike this far below its last ground hit has left the track and is put back on it.
    static constexpr float FALL_RECOVERY_DEPTH = 20;
    static constexpr float CRASH_RECOVERY_WAIT = 3;

    // Reference points, all under the root.
    class Position {
    public:
        engine::Ref<engine::Transform> bottom, front, frontWheel, frontWheelBottom, rearWheel, rearWheelBottom,
            bodyBoxColiderCenter;
    };

    engine::Ref<MotorbikeController> motorbike;
    engine::Ref<DistanceLOD> distanceLOD;
    engine::Ref<engine::BoxCollider> bodyBoxColider;
    engine::Ref<engine::Transform> root;
    Position position;
    engine::Ref<engine::Transform> render;
    engine::Ref<TransformHelper> body;
    engine::Ref<BrakeLightController> brakeLightOff, brakeLightOn;
    engine::Ref<TransformHelper> handle, frontFork;
    engine::Ref<engine::Transform> frontWheel;
    std::array<engine::Ref<engine::Renderer>, 3> frontTires;
    engine::Ref<engine::Renderer> frontWheelDirt;
    engine::Ref<engine::Transform> muffler;
    engine::Ref<TransformHelper> swingArm;
    engine::Ref<engine::Transform> rearWheel;
    std::array<engine::Ref<engine::Renderer>, 3> rearTires;
    engine::Ref<engine::Renderer> rearWheelDirt;
    engine::Ref<engine::Transform> riderPosition, leftHandPosition, rightHandPosition;
    engine::Ref<engine::Transform> audioListener;
    std::vector<engine::Ref<BackfireController>> backfires;
    engine::Ref<FrontRearTireSkidController> frontRearTireSkid;
    engine::Ref<ParticleController> roadSkidDust, roadNormalDirtDust, roadDirtDust, roadGrassDust;
    engine::Ref<engine::Transform> shadow;
    engine::Event<> onEliminated;
    // The computer driver of this racer, set by that driver; reads as absent once it is destroyed.
    engine::Ref<AIController> _AIController;
    bool isCrashed = false;
    bool canCrash = true;
    int crashCount = 0;
    engine::ContactPoint _contactPoint;
    engine::Ref<engine::Transform> _transform;
    engine::Event<> onCrash;
    std::string racerName;

    // Throws the player's rider off and starts the recovery (only while canCrash).
    void Crashed(float impactForce, engine::Vector3 point, engine::ForceMode mode);
    // After 3 s (and an advert every few crashes) the bike is put back on the track, immune for a while.
    engine::Routine CrashRecovery();
    // A bike that fell off the track is put back on it as after a crash, without throwing the rider.
    void FallRecovery();
    // The recovery is running (from the crash or fall until the immunity has ended).
    bool recovering() const { return _recovering; }

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

private:
    bool _recovering = false;
    // Layers the immunity replaced, to give each object its own back.
    std::vector<std::pair<engine::Ref<engine::GameObject>, int>> _immuneLayers;
    // The player's link from the race manager; none while no race manager runs.
    static LinkController* PlayerLink();
    // This bike's own racer; none while no race manager runs.
    LinkController* OwnLink() const;
    bool HasComputerDriver() const;
    // Back on the track near the bike; after a fall with no line near, on its last passed line.
    void Respawn(bool fell);
    void SetImmune(bool immune, LinkController* link);
    engine::Routine RespawnProcess(LinkController* link);
};
