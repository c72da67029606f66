#pragma once
// The visual and collision model of a bike: the root that the kinematic model moves (its origin is
// the rear wheel's contact point), the reference points the probes start from, the visible render
// (detached during a race), the moving parts and the sound anchor. The bike template builds one;
// a race clones it. The contact and crash handling and the effect emitters join this class with
// the wall and effect code.
#include "foundation/TransformHelper.h"
#include "foundation/TuneUpBehaviour.h"

#include "engine/core/Event.h"
#include "engine/render/Renderer.h"

#include <array>
#include <string>

class AIController;
class MotorbikeController;

class MotorbikeModel : public TuneUpBehaviour {
public:
    static constexpr float ROAD_DUST_Y = 0.1f;

    // Reference points, all under the root.
    class Position {
    public:
        engine::Ref<engine::Transform> bottom, front, frontWheel, frontWheelBottom, rearWheel, rearWheelBottom,
            bodyBoxColiderCenter;
    };

    engine::Ref<MotorbikeController> motorbike;
    engine::Ref<engine::BoxCollider> bodyBoxColider;
    engine::Ref<engine::Transform> root;
    Position position;
    engine::Ref<engine::Transform> render;
    engine::Ref<TransformHelper> body;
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
    engine::Ref<engine::Transform> shadow;
    engine::Event<> onEliminated;
    bool isCrashed = false;
    bool canCrash = true;
    int crashCount = 0;
    engine::Event<> onCrash;
    std::string racerName;
    // The computer driver of this racer, set by that driver.
    engine::Ref<AIController> _AIController;
};
