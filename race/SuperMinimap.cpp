/*
 * Frames a track's bounds with a downward camera and keeps the UI marks aligned with the world.
 * SetupCamera must run first: it chooses the picture, sizes and places the camera, and records
 * which render transforms to follow, pairing bots with dots. Update then re-projects the player's
 * arrow and the active dots through the camera. A bike's elimination event reaches RemoveBot,
 * which hides its dot, while a coroutine places the finish mark once.
 */
#include "race/SuperMinimap.h"

#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "foundation/RectTransformExtensions.h"
#include "foundation/SceneObjectTool.h"
#include "race/InGameManager.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <algorithm>

namespace {

// A gap anywhere in the link, bike, model chain gives null, so callers need a single test.
engine::Transform* RenderOf(const LinkController* link) {
    const MotorbikeController* bike = link ? link->motorbike.get() : nullptr;
    const MotorbikeModel* model = bike ? bike->model.get() : nullptr;
    return model ? model->render.get() : nullptr;
}

}  // namespace

// Without a race manager the map is still framed, but with no player and no dots.
void SuperMinimap::SetupCamera(engine::Bounds mapBounds) {
    const InGameManager* manager = InGameManager::instance();
    static const std::vector<std::shared_ptr<LinkController>> none;
    SetupCamera(mapBounds, manager ? manager->userLink.get() : nullptr, manager ? manager->AILinks : none);
}

void SuperMinimap::SetupCamera(engine::Bounds mapBounds, const LinkController* userLink,
                               const std::vector<std::shared_ptr<LinkController>>& botLinks) {
    if (miniMapGraphics) {
        const GameData* data = GameData::instance();
        const GamePlaying* playing = GamePlaying::instance();
        const std::string* picture = data && playing ? data->GetMinimapByID(playing->raceData.mapID) : nullptr;
        std::shared_ptr<engine::Sprite> sprite = picture && pictureSource ? pictureSource(*picture) : nullptr;
        // A race opened without its record (the developer's scene switch) still has its track.
        const InGameManager* manager = InGameManager::instance();
        if (!picture && pictureSource && manager && !manager->mapName.empty()) sprite = pictureSource(manager->mapName);
        miniMapGraphics->sprite = sprite;
        // No picture: the marks over the plain back rather than an empty white box.
        miniMapGraphics->SetEnabled(sprite != nullptr);
    }
    const float w = 2 * mapBounds.extents.x;
    const float d = 2 * mapBounds.extents.z;
    // Extents are half sizes, hence the doubling above. Orthographic size is half the view's
    // height, so half the longer side plus a 20% margin is used: a 200 by 300 track gives 300 *
    // 0.5 * 1.2 = 180.
    if (mapCamera) mapCamera->orthographicSize = std::max(w, d) * 0.5f * 1.2f;
    // The pictures are laid out for tracks deeper than wide.
    if (w > d && miniMapHolder) miniMapHolder->transform()->SetLocalEulerAngles({0, 0, -90});
    engine::Transform* camTr = cameraTr ? cameraTr.get() : (mapCamera ? mapCamera->transform() : nullptr);
    if (camTr) {
        // Out of the HUD's tree: the UI's layout would carry the camera off with its parent.
        if (camTr->parent()) {
            // Only a camera detached here is recorded as owned. One that already had no parent is
            // left alone by OnDestroy.
            camTr->SetParent(nullptr, false);
            _ownedCamera = camTr->gameObject();
        }
        camTr->SetPosition(mapBounds.center + engine::Vector3::up() * 50.0f);
        camTr->SetEulerAngles({90, 0, 0});
    }
    playerTarget = RenderOf(userLink);
    for (const auto& link : botLinks) {
        engine::Transform* render = RenderOf(link.get());
        if (!render || !botIconTemplate || !botContainer) continue;
        auto* dot = SceneObjectTool::Instantiate<engine::RectTransform>(botIconTemplate->gameObject());
        if (!dot) continue;
        dot->gameObject()->SetActive(true);
        dot->transform()->SetParent(botContainer->transform(), false);
        bots.emplace_back(render, dot);
        // RemoveBot finds the dot by this render transform. A non-null render also proves that the
        // motorbike and model used below exist.
        engine::Ref<engine::Transform> key = render;
        engine::Ref<SuperMinimap> self = this;  // the map may go before the bike does
        link->motorbike->model->onEliminated.Add([self, key] {
            if (self) self->RemoveBot(key.get());
        });
    }
    StartCoroutine(PlaceFinishLine());
}

void SuperMinimap::OnDestroy() {
    if (_ownedCamera) engine::Object::Destroy(_ownedCamera.get());
}

// The pair stays in the list and its inactive dot is skipped by Update. Null is refused because it
// would match any pair whose render reference has become empty.
void SuperMinimap::RemoveBot(engine::Transform* bot) {
    if (!bot) return;
    for (auto& [render, dot] : bots)
        if (render.get() == bot && dot) dot->gameObject()->SetActive(false);
}

engine::Routine SuperMinimap::PlaceFinishLine() {
    // The tag is looked up once, after three frame ends; if no such object exists by then, the
    // mark stays where it was.
    for (int i = 0; i < 3; ++i) co_await engine::WaitForEndOfFrame();
    engine::GameObject* line = engine::GameObject::FindWithTag("Finish Line");
    if (!line || !finishLine) co_return;
    Place(finishLine.get(), line->transform()->position());
    // World yaw becomes a UI roll of opposite sign: a yaw of 30 gives z = -30.
    finishLine->transform()->SetLocalEulerAngles({0, 0, -line->transform()->eulerAngles().y});
}

// Dereferences the marker unchecked, so callers test it first.
void SuperMinimap::Place(engine::RectTransform* marker, engine::Vector3 worldPosition) const {
    const engine::Vector3 p =
        RectTransformExtensions::WorldToRectTransformPosition(minimapRoot.get(), worldPosition, mapCamera.get());
    marker->SetAnchoredPosition({p.x, p.y});
}

void SuperMinimap::Update() {
    // The dots depend on this test too: without a player target they stand still.
    if (!mapCamera || !mapCamera->targetTexture || !playerTarget) return;
    if (player) {
        Place(player.get(), playerTarget->position());
        player->transform()->SetLocalEulerAngles({0, 0, -playerTarget->eulerAngles().y});
    }
    for (const auto& [render, dot] : bots)
        if (render && dot && dot->gameObject()->activeSelf()) Place(dot.get(), render->position());
}
