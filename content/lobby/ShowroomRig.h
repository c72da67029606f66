#pragma once
// The lobby camera's rig: the camera's parent, kept over the middle of the bike on the stand (whose
// own origin is its rear wheel) and a little above the floor, so the orbit circles the bike and the
// rider, not the rear wheel, and the whole show sits in the view left free by the panels.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class AutoTouchRotationZoom;
class MotorbikeController;

class ShowroomRig : public engine::Behaviour {
public:
    // Metres above the stand: the orbit's base heights are measured from here.
    static constexpr float HEIGHT = 0.15f;
    // How much farther than the orbit's presets the camera stands from the rig (along the same
    // line, so the show stays where the preset puts it on the screen): the presets' distances
    // are for a smaller bike than the showroom's.
    static constexpr float DOLLY = 1.4f;
    // Easing rate per second toward a new bike's middle (the garage's previews differ in length).
    static constexpr float FOLLOW = 6;

    engine::Ref<engine::Transform> stand;
    engine::Ref<AutoTouchRotationZoom> orbit;

    // The point the rig moves to: above the middle of the bike nearest to the stand.
    bool Target(engine::Vector3& target) const;
    // Jumps to the target at once.
    void Snap();

    void Start() override;
    void Update() override;
    // After the orbit has placed the camera.
    void LateUpdate() override;

private:
    void Place(engine::Vector3 position);
    bool _placed = false;
};
