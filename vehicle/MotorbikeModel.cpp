// The bike model's contacts, triggers, crash and recovery.
#include "vehicle/MotorbikeModel.h"

#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "race/AIController.h"
#include "race/InGameManager.h"
#include "race/RoadData.h"
#include "screens/UI_InGame_Main.h"
#include "services/IAAController.h"
#include "services/RemoteConfigControl.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/RagdollController.h"
#include "vehicle/RiderController.h"
#include "vehicle/RiderModel.h"

#include <fmt/format.h>

#include <memory>

using engine::GameObject;
using engine::Vector3;

namespace {
// A missing collider or object gives -1, which is below the crash range, so callers need no null
// test of their own.
int LayerOf(const engine::Collider* c) {
    const GameObject* go = c ? c->gameObject() : nullptr;
    return go ? go->layer() : -1;
}

RagdollController* RagdollOf(LinkController* link) {
    RiderController* rider = link ? link->rider.get() : nullptr;
    RiderModel* model = rider ? rider->model.get() : nullptr;
    return model ? model->ragdoll.get() : nullptr;
}

// Every object of a hierarchy, the root first.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
    if (!go) return;
    out.push_back(go);
    for (engine::Transform* child : go->transform()->children()) Collect(child->gameObject(), out);
}
}  // namespace

LinkController* MotorbikeModel::PlayerLink() {
    InGameManager* manager = InGameManager::instance();
    return manager ? manager->userLink.get() : nullptr;
}

// Finds the link that holds this very bike, whoever drives it, whereas PlayerLink always means the
// player's. Gives null without a race manager or when no link holds the bike.
LinkController* MotorbikeModel::OwnLink() const {
    InGameManager* manager = InGameManager::instance();
    if (!manager || !motorbike) return nullptr;
    for (const auto& link : manager->allLinks)
        if (link && link->motorbike.get() == motorbike.get()) return link.get();
    return nullptr;
}

bool MotorbikeModel::HasComputerDriver() const { return _AIController.get() != nullptr; }

void MotorbikeModel::OnCollisionEnter(const engine::Collision& collision) {
    MotorbikeController* bike = motorbike.get();
    // Contacts count only in a race. The list has to be non-empty because just its first contact
    // is used for everything below.
    if (!bike || !bike->play || collision.contacts.empty()) return;
    _contactPoint = collision.contacts.front();
    const int layer = LayerOf(collision.collider.get());
    if (layer == ROAD_LIMIT_LAYER) {
        bike->RoadLimitProcess(_contactPoint.normal, _contactPoint.point, 0, false);
    } else if (layer == BIKE_LAYER) {
        ++bike->otherMotorbikeHitCount;
        if (AIController* ai = _AIController.get()) {
            _transform = collision.transform();
            ai->OnOtherMotorbikeEnter(_transform.get());
            ai->OnOtherMotorbikeEnterStay(_transform.get());
        }
    }
    // Only layers 8 to 15 can throw a rider, and touching another bike never does. Computer-driven
    // bikes stop here as well, which fits Crashed working on the player's link.
    if (layer < 8 || layer > 15 || layer == BIKE_LAYER || HasComputerDriver()) return;
    // A wall is judged by the ratio its response has just recorded; anything else by the angle of
    // its own contact against the level heading, so the ground (touched from above, even by a bike
    // whose tail a wall has kicked up) never throws the rider.
    const float impulse = layer == ROAD_LIMIT_LAYER
                              ? bike->GetHitImpluse(_contactPoint.normal, _contactPoint.point)
                              : bike->speed.now * bike->HitAngleRatio(_contactPoint.normal, true);
    // The limit itself is not enough: at speed 20 a ratio of 0.5 gives 10 and the rider stays on,
    // while 0.6 gives 12 and throws him.
    if (impulse > 10) Crashed(impulse, _contactPoint.point, engine::ForceMode::Impulse);
}

void MotorbikeModel::OnTriggerEnter(engine::Collider* other) {
    MotorbikeController* bike = motorbike.get();
    if (!bike || !other) return;
    if (AIController* ai = _AIController.get(); ai && LayerOf(other) == BIKE_LAYER) {
        _transform = other->transform();
        ai->OnOtherMotorbikeEnter(_transform.get());
        ai->OnOtherMotorbikeEnterStay(_transform.get());
    }
    if (!bike->user || !other->gameObject() || !other->gameObject()->CompareTag("Tut Brake")) return;
    engine::Debug::LogDebug("OnTriggerTutorial");
    const GameData* data = GameData::instance();
    // Both flags have to be set to hold the hint back; with one of them missing, or without any
    // game data, it is still shown.
    if (data && data->isTutBrakeDone && data->isTutBrakeDone2) return;
    if (UI_InGame_Main* hud = UI_InGame_Main::Instance()) hud->ShowTutBrake();
}

void MotorbikeModel::OnTriggerStay(engine::Collider* other) {
    if (AIController* ai = _AIController.get(); ai && other && LayerOf(other) == BIKE_LAYER)
        ai->OnOtherMotorbikeEnterStay(other->transform());
}

void MotorbikeModel::Crashed(float impactForce, Vector3 point, engine::ForceMode mode) {
    // Stays shut from one crash until RespawnProcess opens it again, so several contacts of the
    // same accident count as one crash.
    if (!canCrash) return;
    ++crashCount;
    LinkController* link = PlayerLink();
    if (RagdollController* ragdoll = RagdollOf(link)) {
        ragdoll->EnableRagdoll(true);
        ragdoll->AddExplosionForce(impactForce, point, mode);
    } else if (!link) {
        engine::Debug::Log("[MotorbikeModel] crash " + std::to_string(crashCount) +
                           " without a race manager: no rider is thrown and no driver paused");
    }
    // The flags are set before the routine and the listeners start: a listener sees the bike as
    // crashed, and a further Crashed call from inside it returns at once.
    isCrashed = true;
    canCrash = false;
    _recovering = true;
    StartCoroutine(CrashRecovery());
    if (!onCrash.Empty()) onCrash.Invoke();
}

engine::Routine MotorbikeModel::CrashRecovery() {
    LinkController* link = PlayerLink();
    engine::Ref<RiderController> rider = link ? link->rider : engine::Ref<RiderController>();
    // Held as a reference and asked again after the waits, since the driver may be gone by then.
    engine::Ref<InputController> driver = link ? link->input : engine::Ref<InputController>();
    if (InputController* d = driver.get()) d->SetEnabled(false);
    // Runs on real time, so a changed time scale does not stretch it.
    co_await engine::WaitForSecondsRealtime(CRASH_RECOVERY_WAIT);

    const int per = RemoteConfigControl::inter_per_crash;
    const int most = RemoteConfigControl::inter_crash_max;
    // With per 3 and most 10 the ad comes at crashes 3, 6 and 9; with most 6 only at crash 3, as
    // the limit itself is excluded. A most below 1 means no limit. A per below 1 turns the ads off
    // and also keeps the remainder from dividing by zero.
    if (per >= 1 && (most < 1 || crashCount < most) && crashCount % per == 0) {
        // Shared with the callback, so the flag still exists if the ad closes after this routine
        // has ended. The routine itself goes on only once the callback has set it.
        auto closed = std::make_shared<bool>(false);
        const std::string placement =
            fmt::format("crash_{0}", GameData::RaceTypeName(GamePlaying::instance()->raceType));
        engine::Debug::Log("[MotorbikeModel] crash " + std::to_string(crashCount) + ": interstitial \"" + placement + "\"");
        InAppAdvertising::IAAController::ShowInterstitialAds([closed] { *closed = true; }, placement, false);
        while (!*closed) co_await engine::WaitForEndOfFrame();
    }

    if (RagdollController* ragdoll = RagdollOf(link)) ragdoll->EnableRagdoll(false);
    isCrashed = false;
    // Has to come before RespawnProcess, which lets the bike crash again only if it finds the
    // driver enabled.
    if (InputController* d = driver.get()) d->SetEnabled(true);
    Respawn(false);
    co_await RespawnProcess(link);
}

// Recovery for a bike that fell off the track: no ragdoll, no wait and no ad, just the respawn and
// its immunity. A call during a running recovery is ignored. It uses OwnLink because
// computer-driven bikes can fall too.
void MotorbikeModel::FallRecovery() {
    MotorbikeController* bike = motorbike.get();
    if (_recovering || !bike) return;
    _recovering = true;
    canCrash = false;
    bike->gravity = 0;
    Respawn(true);
    StartCoroutine(RespawnProcess(OwnLink()));
}

void MotorbikeModel::Respawn(bool fell) {
    MotorbikeController* bike = motorbike.get();
    if (!bike) return;
    engine::Transform* t = transform();
    Vector3 position = t->position();
    Vector3 direction;
    // The race manager's track; the scene's track while no race manager runs.
    if (RoadData* road = engine::FindObjectOfType<RoadData>()) {
        // A direction of almost zero length, up to 0.00001, is read as no line found, both here
        // and for the heading below.
        road->GetPositionAndDirectionFromBike(position, position, direction);
        // A bike that left the road over a drop is far from every line by now: it goes back to
        // the last line it passed.
        if (fell && direction.sqrMagnitude() <= 1e-10f)
            road->GetPositionAndDirectionOfLine(bike->roadLineIndex, position, direction);
    } else if (bike->v->g_hasGround) position = bike->v->g_lastGroundPoint + Vector3(0, 1.5f, 0);
    t->SetPosition(position);
    // No line ahead: the bike keeps its heading.
    if (direction.sqrMagnitude() > 1e-10f) t->SetRotation(engine::Quaternion::LookRotation(direction));
    // Speed is cleared before OnRespawned, which therefore finds the bike at its new place and
    // standing still.
    bike->speed.Reset();
    bike->OnRespawned();
}

void MotorbikeModel::SetImmune(bool immune, LinkController* link) {
    // Must be paired with a later call with false. A second true in a row would remember the
    // immune layer as the original one; the recovery flags prevent that here. The ignored layer
    // pairs are not switched back, as it is being on this layer that gives the immunity.
    if (immune) {
        // The immune layer touches neither bikes nor walls nor obstacles.
        for (int layer = 7; layer <= 15; ++layer) engine::Physics::IgnoreLayerCollision(RESPAWN_IMMUNITY_LAYER, layer);
        std::vector<GameObject*> objects;
        Collect(gameObject(), objects);
        // The render part was detached at race set-up, so walking the model does not reach it. The
        // hierarchies must not overlap: an object collected twice would have the immune layer
        // noted as its own.
        if (render) Collect(render->gameObject(), objects);
        if (RiderController* rider = link ? link->rider.get() : nullptr) Collect(rider->gameObject(), objects);
        _immuneLayers.clear();
        for (GameObject* go : objects) {
            _immuneLayers.emplace_back(go, go->layer());
            go->SetLayer(RESPAWN_IMMUNITY_LAYER);
        }
        return;
    }
    for (auto& [go, layer] : _immuneLayers)
        if (GameObject* live = go.get()) live->SetLayer(layer);
    _immuneLayers.clear();
    gameObject()->SetLayer(BIKE_LAYER);
}

engine::Routine MotorbikeModel::RespawnProcess(LinkController* link) {
    engine::Ref<RiderController> rider = link ? link->rider : engine::Ref<RiderController>();
    engine::Ref<InputController> driver = link ? link->input : engine::Ref<InputController>();
    SetImmune(true, link);
    float counter = 0;
    // Counts scaled frame time, so a paused game also pauses the immunity. A limit of zero or less
    // skips the loop.
    while (counter < RemoteConfigControl::respawn_immunitytime) {
        co_await engine::WaitForEndOfFrame();
        counter += engine::Time::deltaTime();
        if (RiderController* r = rider.get()) r->UpdateFlickering(counter * 3);
    }
    // The bike stays immune until the flicker has faded out, so the protection lasts longer than
    // the configured time.
    if (RiderController* r = rider.get()) co_await r->TurnOffFlickeringSlowly();
    SetImmune(false, link);
    // Without a race manager there is no driver to wait for.
    if (!link || (driver && driver->enabled())) canCrash = true;
    _recovering = false;
}
