/*
 * Renders bikes, helmets and worn suits into sprites for cards. A CardView asks for its picture in
 * LateUpdate; CardStudio::Picture answers from the run's store, or has Shoot place the model in a
 * bay, measure it with Extent and fit a camera to it. The texture is filled only when that camera
 * renders, after Picture has returned, so model and camera must stay until then. The studio's
 * LateUpdate clears them away in a later frame, and the sprite keeps the result.
 */
#include "content/lobby/CardStudio.h"

#include "data/GameData.h"
#include "engine/anim/Animation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "engine/math/Geometry.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "race/DistanceLOD.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/RiderController.h"
#include "vehicle/RiderModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::Vector3;

// The pictures of the run, by item and size: the textures keep what was drawn across scenes.
using Key = std::tuple<int, int, int, int>;
// Size is part of the key, so one item shown at two sizes is rendered twice.
std::map<Key, std::shared_ptr<engine::Sprite>>& Drawn() {
    static engine::PerRun<std::map<Key, std::shared_ptr<engine::Sprite>>> drawn;
    return drawn.get();
}

void SetLayerBelow(engine::Transform* t, int layer) {
    t->gameObject()->SetLayer(layer);
    for (engine::Transform* child : t->children()) SetLayerBelow(child, layer);
}

// The item's model in the studio, or null. A suit is shown worn, by the first rider standing.
engine::GameObject* Model(CardSubject subject, int id, Vector3 bay) {
    GameData* data = GameData::instance();
    if (!data) return nullptr;
    engine::GameObject* go = nullptr;
    // A finished model is returned from inside its case; break means failure and leads to the
    // clean-up below, which removes a half-made object.
    switch (subject) {
        case CardSubject::Bike: {
            go = data->CreateMotorbike(id);
            MotorbikeController* bike = go ? go->GetComponent<MotorbikeController>() : nullptr;
            if (!bike) break;
            bike->InitializeShow(bay, Vector3::zero(), false);
            // The bay is 300 units down, where detail chosen by distance could be coarse, so the
            // highest is forced, on inactive parts too.
            for (auto* lod : go->GetComponentsInChildren<DistanceLOD>(true)) lod->forceHighestLOD = true;
            return go;
        }
        case CardSubject::Helmet:
            go = data->CreateHelmet(id);
            if (!go) break;
            go->transform()->SetPosition(bay);
            return go;
        case CardSubject::Suit: {
            // Checked before anything is made: front() needs a non-empty list, and the suit must
            // be known.
            if (data->riderDatas.empty() || !data->GetSuitDataWithID(id)) break;
            go = data->CreateRider(data->riderDatas.front().ID, id, data->DEFAULT_HELMET_ID());
            RiderController* rider = go ? go->GetComponent<RiderController>() : nullptr;
            RiderModel* model = rider ? rider->modelOriginal.get() : nullptr;
            if (!model) break;
            go->transform()->SetPosition(bay);
            model->gameObject()->SetActive(true);
            // Sample applies the pose at once, so that Extent measures the rider standing. Without
            // this clip the rider is measured as built.
            if (engine::Animation* clips = model->clipPlayer(); clips && clips->GetState("Idle Loop")) {
                clips->Play("Idle Loop");
                clips->Sample();
            }
            return go;
        }
    }
    if (go) engine::Object::DestroyImmediate(go);
    return nullptr;
}

// What the camera should take in: the points of the model's drawn parts (not its shadow) and
// their box.
bool Extent(engine::GameObject* model, engine::Bounds& extent, std::vector<Vector3>& points) {
    for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>()) {
        auto* filter = r->GetComponent<engine::MeshFilter>();
        if (!r->isActiveAndEnabled() || !filter || !filter->sharedMesh() || r->gameObject()->name() == "Shadow") continue;
        for (const Vector3& v : filter->sharedMesh()->vertices) {
            const Vector3 p = r->transform()->TransformPoint(v);
            // The first point starts the box. Growing it from a box at the origin would stretch it
            // over the 300 units down to the bay.
            if (points.empty()) extent = engine::Bounds(p, Vector3::zero());
            extent.Encapsulate(p);
            points.push_back(p);
        }
    }
    return !points.empty();
}

}  // namespace

CardStudio* CardStudio::Here() {
    CardStudio* studio = engine::FindObjectOfType<CardStudio>();
    return studio ? studio : engine::GameObject::Create("Card Studio")->AddComponent<CardStudio>();
}

std::shared_ptr<engine::Sprite> CardStudio::Picture(CardSubject subject, int id, int width, int height) {
    const Key key{static_cast<int>(subject), id, width, height};
    auto& drawn = Drawn();
    if (auto it = drawn.find(key); it != drawn.end()) return it->second;
    const std::string name = "Card " + std::to_string(static_cast<int>(subject)) + "-" + std::to_string(id);
    auto texture = std::make_shared<engine::RenderTexture>(width, height, name);
    auto picture = std::make_shared<engine::Sprite>(name, texture, engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    // A failed shot is not stored, so the next call tries again.
    if (!Here()->Shoot(subject, id, picture)) {
        engine::Debug::LogWarningFormat("[CardStudio] item {} of kind {} cannot be made; its card stays plain", id,
                                        static_cast<int>(subject));
        return nullptr;
    }
    drawn[key] = picture;
    return picture;
}

// Sets up the model and its camera; after a false, neither is left in the scene. Bays are 40 apart
// and wrap after 64, from x 2520 back to 0, which works because earlier shots are cleared within a
// frame or so and free their bays.
bool CardStudio::Shoot(CardSubject subject, int id, const std::shared_ptr<engine::Sprite>& picture) {
    // Each item stands in its own bay, far below the showroom and apart from the others.
    const Vector3 bay(40.0f * static_cast<float>(_bays++ % 64), -300, 0);
    engine::GameObject* model = Model(subject, id, bay);
    if (!model) return false;
    SetLayerBelow(model->transform(), CARD_LAYER);
    // The item alone on the card, without the shadow it casts on the floor.
    for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>())
        if (r->gameObject()->name() == "Shadow") r->SetEnabled(false);
    engine::Bounds extent;
    std::vector<Vector3> points;
    if (!Extent(model, extent, points)) {
        engine::Object::DestroyImmediate(model);
        return false;
    }

    const std::shared_ptr<engine::Texture>& texture = picture->texture();
    engine::GameObject* cameraGo = engine::GameObject::Create("Card Camera");
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    // The cast holds because Picture puts a RenderTexture behind the sprite; another caller would
    // have to do the same.
    camera->targetTexture = std::static_pointer_cast<engine::RenderTexture>(picture->texture());
    camera->cullingMask = 1 << CARD_LAYER;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0, 0, 0, 0);  // the card's own background shows through
    constexpr float fov = 28;
    camera->SetFieldOfView(fov);
    // Three quarters from the front right, a little above: the whole item in frame.
    const float aspect = static_cast<float>(texture->width()) / static_cast<float>(std::max(1, texture->height()));
    const float halfVertical = fov * 0.5f * 3.14159265f / 180.0f;
    // The smaller half angle decides the fit. With an aspect of 0.5 the 14 degrees shrink to about
    // 7.1 across; with 1 or more they stay.
    const float halfNarrowest = std::min(halfVertical, std::atan(std::tan(halfVertical) * aspect));
    const float radius = extent.extents.magnitude();
    // The distance at which a sphere round the box fits, less 8 percent: a radius of 1 at 14
    // degrees gives about 3.8.
    const float distance = radius / std::sin(halfNarrowest) * 0.92f;
    const Vector3 view = Vector3(1, 0.4f, 0.85f).normalized();
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = distance + radius * 2;
    cameraGo->transform()->SetPosition(extent.center + view * distance);
    cameraGo->transform()->LookAt(extent.center);
    // The sphere round the box leaves a long bike small: centre the item's own outline and close
    // in until it nearly fills the picture.
    engine::Transform* eye = cameraGo->transform();
    // Moving the camera changes the perspective and with it the outline, so each pass corrects
    // what the last one left over.
    for (int pass = 0; pass < 4; ++pass) {
        float x0 = 1, x1 = 0, y0 = 1, y1 = 0;
        for (const Vector3& p : points) {
            const Vector3 v = camera->WorldToViewportPoint(p);
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        const float reach = std::max(x1 - x0, y1 - y0);
        if (reach <= 0) break;
        const float d = (eye->position() - extent.center).magnitude();
        // Half the picture's height in world units at distance d. An outline from 0.2 to 0.6
        // across gives 0.2 + 0.6 - 1 = -0.2, so the camera slides left by 0.2 of the half width.
        const float halfHeight = d * std::tan(halfVertical);
        // Slide across to centre the outline, then move in along the view.
        const Vector3 shift = eye->right() * ((x0 + x1 - 1) * halfHeight * aspect) + eye->up() * ((y0 + y1 - 1) * halfHeight);
        // The goal is a reach of 0.94, where the factor is 1 and the distance holds. At 0.47 it is
        // 0.35 + 0.325 = 0.675, so the camera moves in by about a third; above 0.94 it backs off.
        eye->SetPosition(eye->position() + shift - view * (d - d * (0.35f + 0.65f * reach / 0.94f)));
    }
    _shots.push_back({model, cameraGo, static_cast<int>(engine::Time::frameCount())});
    return true;
}

void CardStudio::LateUpdate() {
    const int now = static_cast<int>(engine::Time::frameCount());
    // A shot taken in an earlier frame has been drawn: its texture keeps the picture.
    auto done = [now](const Shot& shot) {
        // A shot set up in frame 10 outlasts that frame's LateUpdate and goes in frame 11,
        // whichever of view and studio runs first.
        if (shot.frame >= now) return false;
        if (engine::GameObject* model = shot.model.get()) engine::Object::Destroy(model);
        if (engine::GameObject* camera = shot.camera.get()) engine::Object::Destroy(camera);
        return true;
    };
    // remove_if calls done exactly once per shot, so the destroying inside it is not repeated.
    _shots.erase(std::remove_if(_shots.begin(), _shots.end(), done), _shots.end());
}

void CardView::LateUpdate() {
    engine::Image* card = image.get();
    Item shown;
    if (!card || !item || !item(shown)) return;
    // Asked again each frame: the store answers repeats, and comparing sprites keeps the card from
    // being set twice.
    if (auto picture = CardStudio::Picture(shown.subject, shown.id, width, height); picture && card->sprite != picture) {
        card->sprite = picture;
        card->color = engine::Color::white();
        card->preserveAspect = true;
    }
}
