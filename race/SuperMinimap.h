#pragma once
// The race HUD's minimap: an orthographic camera looks straight down on the track and renders it
// into a texture; the player's arrow, the computer racers' dots and the finish mark are placed by
// projecting their world positions through that camera.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Geometry.h"
#include "engine/time/Routine.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Transform;
}  // namespace engine

class LinkController;

class SuperMinimap : public engine::Behaviour {
public:
    // The track picture of a minimap name (GameData::GetMinimapByID), drawn as the map camera frames
    // that track and turned like the holder; null for a name without one. The content that lays
    // out the tracks supplies it.
    using PictureSource = std::shared_ptr<engine::Sprite> (*)(const std::string& minimapName);
    static inline PictureSource pictureSource = nullptr;

    engine::Ref<engine::Camera> mapCamera;
    engine::Ref<engine::Transform> cameraTr;
    engine::Ref<engine::Image> miniMapGraphics;
    engine::Ref<engine::RectTransform> minimapRoot;
    engine::Ref<engine::RectTransform> miniMapHolder;
    engine::Ref<engine::RectTransform> player;
    engine::Ref<engine::RectTransform> botContainer;
    engine::Ref<engine::RectTransform> botIconTemplate;
    engine::Ref<engine::RectTransform> finishLine;
    // Each computer bike's render transform with its dot, in grid order.
    std::vector<std::pair<engine::Ref<engine::Transform>, engine::Ref<engine::RectTransform>>> bots;
    engine::Ref<engine::Transform> playerTarget;

    // Once, with the world bounds of the track's road; the racers come from the race manager.
    void SetupCamera(engine::Bounds mapBounds);
    // The camera and the racers' markers (SetupCamera's steps after the map picture).
    void SetupCamera(engine::Bounds mapBounds, const LinkController* userLink,
                     const std::vector<std::shared_ptr<LinkController>>& botLinks);
    void RemoveBot(engine::Transform* bot);

    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> _ownedCamera;  // a camera taken out of the HUD goes with the map
    engine::Routine PlaceFinishLine();
    void Place(engine::RectTransform* marker, engine::Vector3 worldPosition) const;
};
