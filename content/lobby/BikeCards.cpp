/*
 * Gives a bike card that has a name but no picture a rendering of the bike. In LateUpdate the view
 * checks the panel's card and asks the studio for that bike; the studio returns a stored shot, or
 * sets up a bay with the bike, a camera and a render texture. Bike and camera stay in place
 * afterwards, and a stored shot counts only while both still exist.
 */
#include "content/lobby/BikeCards.h"

#include "data/GameData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "lobby/ui_upgrade_panel.h"
#include "vehicle/MotorbikeController.h"

#include <functional>

namespace {

// A child keeps its own layer, so the whole tree has to be set; a part left out would be missing
// from the picture.
void SetLayerBelow(engine::Transform* t, int layer) {
    t->gameObject()->SetLayer(layer);
    for (engine::Transform* child : t->children()) SetLayerBelow(child, layer);
}

}  // namespace

std::shared_ptr<engine::Sprite> BikeCardStudio::Picture(int bikeID, const std::string& name) {
    BikeCardStudio* studio = engine::FindObjectOfType<BikeCardStudio>();
    if (!studio) studio = engine::GameObject::Create("Bike Card Studio")->AddComponent<BikeCardStudio>();
    auto it = studio->_shots.find(bikeID);
    if (it != studio->_shots.end() && it->second.bike && it->second.camera) return it->second.sprite;
    return studio->Shoot(bikeID, name);
}

// Returns null without game data, or when the catalogue yields no object or one lacking a
// MotorbikeController. Nothing is stored then, so a later call tries again.
std::shared_ptr<engine::Sprite> BikeCardStudio::Shoot(int bikeID, const std::string& name) {
    GameData* data = GameData::instance();
    engine::GameObject* bikeGo = data ? data->CreateMotorbike(bikeID) : nullptr;
    MotorbikeController* bike = bikeGo ? bikeGo->GetComponent<MotorbikeController>() : nullptr;
    if (!bike) {
        engine::Debug::LogWarning("[BikeCardStudio] bike " + std::to_string(bikeID) + " cannot be made; its card stays plain.");
        if (bikeGo) engine::Object::Destroy(bikeGo);
        return nullptr;
    }
    // Each bike stands in its own bay, far below the showroom and apart from the others.
    const engine::Vector3 bay(40.0f * static_cast<float>(_shots.size()), -300, 0);
    bike->InitializeShow(bay, engine::Vector3(0, 0, 0), false);
    // Done after InitializeShow, so that any parts it may add get the layer as well.
    SetLayerBelow(bikeGo->transform(), CARD_LAYER);

    auto texture = std::make_shared<engine::RenderTexture>(WIDTH, HEIGHT, "BikeCard " + name);
    engine::GameObject* cameraGo = engine::GameObject::Create("Bike Card Camera");
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->targetTexture = texture;
    camera->cullingMask = 1 << CARD_LAYER;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.86f, 0.88f, 0.93f, 1);
    camera->SetFieldOfView(28);
    camera->nearClipPlane = 0.1f;
    // A bay 40 units lower in x lies about 36 units deep in this view, so a bike there falls
    // beyond the far plane.
    camera->farClipPlane = 30;
    // Three quarters from the front right, a little above the tank, the whole bike in frame.
    cameraGo->transform()->SetPosition(bay + engine::Vector3(3.9f, 1.5f, 3.2f));
    cameraGo->transform()->LookAt(bay + engine::Vector3(0, 0.55f, 0.1f));

    Shot shot;
    shot.sprite = std::make_shared<engine::Sprite>(name, texture, engine::Rect(0, 0, WIDTH, HEIGHT));
    shot.bike = bikeGo;
    shot.camera = cameraGo;
    _shots[bikeID] = shot;
    return shot.sprite;
}

void BikeCardView::LateUpdate() {
    engine::Image* card = image.get();
    ui_upgrade_panel* upgrade = panel.get();
    if (!card || !upgrade || !upgrade->purchaseMotorbike) return;
    // The panel names the card; a name with no picture yet gets the studio's.
    if (!card->sprite || card->sprite->texture()) return;
    // The new sprite has a texture, so the check above stops the work from then on. A null picture
    // leaves the card as it is.
    if (auto picture = BikeCardStudio::Picture(upgrade->purchaseMotorbike->ID, card->sprite->name())) {
        card->sprite = picture;
        card->color = engine::Color::white();
        card->preserveAspect = true;
    }
}
