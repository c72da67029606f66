/*
 * Lays skid marks as strips of quads in the manager's shared vertex array. TakeBlock gives an
 * emitter its range of quads, AddSkid stretches the newest quad to the wheel and opens another
 * after enough distance, and Unactive sets the next mark apart from the last. The front and rear
 * emitters are driven as a pair. Initialize has to come before AddBrake, since an emitter without
 * a block lays nothing.
 */
#include "vehicle/TireSkidController.h"

#include "data/GameEnvironment.h"
#include "engine/core/GameObject.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/TireSkidManager.h"

using engine::Vector3;

void TireSkidController::TakeBlock() {
    TireSkidManager* manager = TireSkidManager::instance();
    if (!manager) return;
    const int first = manager->NewPolyIndex(this);
    _hasBlock = true;
    _polyIndex = 0;
    // A quad has four vertices, so a block that starts at quad 40 starts at vertex 160.
    _baseVerticeIndex = _verticeIndex = first * 4;
    _first = true;
}

void TireSkidController::ReleaseBlock() {
    if (!_hasBlock) return;
    _hasBlock = false;
    // existing() keeps teardown from making a new manager; dividing by 4 turns the vertex index
    // back into a quad index.
    if (TireSkidManager* manager = TireSkidManager::existing()) manager->ReleaseBlock(_baseVerticeIndex / 4, this);
}

void TireSkidController::AddSkid() {
    engine::Transform* at = source.get();
    if (!_hasBlock || !at) return;
    TireSkidManager* manager = TireSkidManager::existing();
    if (!manager) return;
    Vector3 r = at->right();
    r.y = 0;
    _right_y_zero = r.normalized();
    _centerPosition = at->position() + _right_y_zero * rightOffset;
    _centerPosition.y += GameEnvironment::instance()->shadowHeight;
    _leftPosition = _centerPosition - _right_y_zero * width;
    _rightPosition = _centerPosition + _right_y_zero * width;

    std::vector<Vector3>& vertices = manager->vertices;
    // After a wrap _polyIndex is 0 and _verticeIndex - 2 would lie before this block, below zero
    // for the first one.
    if (!_first && _polyIndex > 0) {
        // The far edge of the current quad follows the wheel.
        vertices[static_cast<std::size_t>(_verticeIndex - 2)] = _leftPosition;
        vertices[static_cast<std::size_t>(_verticeIndex - 1)] = _rightPosition;
        manager->Refresh(_verticeIndex - 2, 2);
    }
    // Close to where the quad started: the stretch above is all that changed.
    if (!_first && Vector3::Distance(_centerPosition, _beforePosition) < space) return;
    _first = false;
    _beforePosition = _centerPosition;
    const std::size_t i = static_cast<std::size_t>(_verticeIndex);
    vertices[i] = _leftPosition;
    vertices[i + 1] = _rightPosition;
    // The far edge starts on top of the near one, so the quad has no length when it is laid.
    vertices[i + 2] = _leftPosition;
    vertices[i + 3] = _rightPosition;
    manager->Refresh(_verticeIndex, 4);
    _verticeIndex += 4;
    // In a block based at vertex 160, the twentieth quad takes the index to 240 and it returns to
    // 160.
    if (++_polyIndex >= TireSkidManager::POLY_BLOCK_COUNT) {
        // The block is full: its oldest quads are reused.
        _polyIndex = 0;
        _verticeIndex = _baseVerticeIndex;
    }
}

void FrontRearTireSkidController::Initialize(MotorbikeModel& model) {
    engine::Transform* t = transform();
    t->SetParent(nullptr, false);
    t->SetPosition(Vector3::zero());
    t->SetRotation(engine::Quaternion::identity());
    t->SetLocalScale(Vector3::one());
    frontTireBrakeSkid.source = model.position.frontWheelBottom;
    rearTireBrakeSkid.source = model.root;
    // Only a race copy lays marks, so only it holds blocks of the shared mesh.
    frontTireBrakeSkid.TakeBlock();
    rearTireBrakeSkid.TakeBlock();
    gameObject()->SetActive(true);
}

void FrontRearTireSkidController::AddBrake() {
    frontTireBrakeSkid.AddSkid();
    rearTireBrakeSkid.AddSkid();
}

void FrontRearTireSkidController::UnactiveBrake() {
    frontTireBrakeSkid.Unactive();
    rearTireBrakeSkid.Unactive();
}

void FrontRearTireSkidController::OnDestroy() {
    // The manager holds plain pointers to these two members, so they must be withdrawn before this
    // object goes.
    frontTireBrakeSkid.ReleaseBlock();
    rearTireBrakeSkid.ReleaseBlock();
}
