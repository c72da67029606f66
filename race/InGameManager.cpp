/*
 * Builds a race and keeps the tables that tie its racers together. Enabling the manager starts one
 * coroutine, which reads the race data, lays out the grid, creates the computer bikes and then the
 * player's, and finally brings up the intro and the standings. Every bike goes through
 * SetMotorbike, which works out its performance offsets before linking bike, rider and driver.
 * allLinks and motorbikePhysicsRoots share the grid slot as their index, so a physics root can be
 * traced back to its racer. A bike that cannot be made leaves a null link in its slot.
 */
#include "race/InGameManager.h"

#include "race/KnockoutGame.h"
#include "race/LeaderboardController.h"

#include "data/GameEnvironment.h"
#include "data/GamePlaying.h"
#include "data/GameSetting.h"
#include "data/VeskManager.h"
#include "devtools/CheatManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/scene/Resources.h"
#include "engine/ui/RectTransform.h"
#include "foundation/AudioController.h"
#include "foundation/CTime.h"
#include "foundation/SceneObjectTool.h"
#include "lobby/LobbyMonitor.h"
#include "race/AIController.h"
#include "race/AIData.h"
#include "race/DistanceLOD.h"
#include "race/InGameCameraEffect.h"
#include "race/LensFlareHelper.h"
#include "race/RoadData.h"
#include "screens/UI.h"
#include "screens/UI_InGame_Intro.h"
#include "services/AppEventTracker.h"
#include "vehicle/InputController.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"
#include "vehicle/RiderController.h"

#include <algorithm>

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// A function-local static is built on first use, so it does not depend on the order in which
// globals are initialised.
engine::Ref<InGameManager>& Current() {
    static engine::Ref<InGameManager> manager;
    return manager;
}

// Returns the live race data by reference; GamePlaying's instance must already exist.
GameData::RaceData& Race() { return GamePlaying::instance()->raceData; }

// Passes a null object through as a null component, so callers need only one test.
template <class T>
T* ComponentOf(GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}

// A rider object may come without its controller, or not at all: the racer needs one to pass its
// driver's inputs to the bike.
RiderController* RiderOf(GameObject* go) {
    if (!go) {
        engine::Debug::LogWarning("[InGameManager] no rider model; a bare rider rides the bike");
        go = GameObject::Create("Rider");
    }
    if (auto* rider = go->GetComponent<RiderController>()) return rider;
    return go->AddComponent<RiderController>();
}

// A driver cloned from its template; a plain one of the same kind when the template is missing.
template <class T>
T* MakeDriver(const std::string& path, const char* what) {
    if (auto* driver = SceneObjectTool::InstantiateResources<T>(path, false)) return driver;
    engine::Debug::LogWarningFormat("[InGameManager] no {} template at \"{}\"; a plain driver is used", what, path);
    return GameObject::Create(what)->AddComponent<T>();
}

}  // namespace

InGameManager* InGameManager::instance() { return Current().get(); }

Vector2 InGameManager::MiniMap::ToPosition(Vector3 position) const {
    return {pointOffset.x + position.x * pointRatio.x, pointOffset.y + position.z * pointRatio.y};
}

void InGameManager::Awake() {
    Current() = this;
    UI::rootChannel = UI::RootChannel::_3D;
}

// The flag keeps a later disable and enable from building a second grid.
void InGameManager::OnEnable() {
    if (_started) return;
    _started = true;
    StartCoroutine(ProcessAtStart());
}

// Time scale, UI channel and audio volume outlive this object, so they are put back here for
// whatever runs next. The instance is cleared only if it is still this one, so a newer manager
// stays registered.
void InGameManager::OnDestroy() {
    CTime::SetTimeScale(1);
    UI::rootChannel = UI::RootChannel::_2D;
    if (AudioController* audio = AudioController::instance()) audio->allVolume = 1;
    if (Current().get() == this) Current().reset();
}

// Runs over several frames. initProcessFinished turns true only once the grid, the intro and the
// standings have been dealt with, so until then the tables may be partly filled.
engine::Routine InGameManager::ProcessAtStart() {
    initProcessFinished = false;
    GameData* data = GameData::instance();
    GameData::RaceData& race = Race();

    if (race.level >= 2 && motorbikeStartPosition) {
        if (GameObject* marker = SceneObjectTool::InstantiateResources(FINISH_LINE_MINIMAP_PATH, false)) {
            marker->transform()->SetParent(motorbikeStartPosition.get(), false);
            marker->transform()->SetLocalPosition(Vector3(0, 20, 0));
            marker->transform()->SetLocalRotation(engine::Quaternion::Euler(-90, 0, 0));
        } else {
            engine::Debug::LogWarningFormat("[InGameManager] no template at \"{}\"; no minimap finish marker",
                                            FINISH_LINE_MINIMAP_PATH);
        }
    }

    LobbyMonitor* lobby = LobbyMonitor::instance();
    lobby->pause = true;
    lobby->lobby = false;

    GameEnvironment::instance()->light = light.get();
    // Without a camera the rig is null, and DistanceLOD then shows its most detailed level. The
    // target is static, so this one assignment serves every model.
    engine::Transform* rig = InGameCameraEffect::instance ? InGameCameraEffect::instance->transform() : nullptr;
    if (!rig) engine::Debug::LogWarning("[InGameManager] no race camera; level of detail and the lens flare have no target");
    DistanceLOD::target = rig;
    if (LensFlareHelper* flare = lensFlare ? lensFlare->GetComponent<LensFlareHelper>() : nullptr) flare->target = rig;

    // The row is copied before any bike is made because SetMotorbike reads its offsets from the
    // copy.
    if (GameData::MapAIBalanceData* row = data->GetMapAIBalanceData(mapName)) {
        mapAIBalanceData = *row;
    } else {
        engine::Debug::LogWarningFormat("[InGameManager] no AI balance row for \"{}\"; a neutral row is used", mapName);
        mapAIBalanceData = GameData::MapAIBalanceData();
        mapAIBalanceData.mapName = mapName;
    }
    lapCount = race.lapCount;

    VeskManager* vesk = VeskManager::Instance.get();
    int count = vesk && vesk->BUILD_CREATIVE_VERSION ? vesk->numRiders : race.playerCount;
    if (count < 1) {
        engine::Debug::LogWarningFormat("[InGameManager] a race of {} racers cannot run; 1 racer is used", count);
        // A count of 0 would make AILinkCount -1, which turns into an enormous size when cast for
        // the vectors below.
        count = 1;
    }
    allLinkCount = count;

    std::vector<Vector3> slots;
    Vector3 f = Vector3::forward();
    if (Transform* start = motorbikeStartPosition.get()) f = start->forward();
    if (!roadData || !motorbikeStartPosition) {
        // With no road or start marker there is no grid to lay out, so the player rides alone from
        // the marker or the world origin.
        allLinkCount = 1;
        slots.push_back(motorbikeStartPosition ? motorbikeStartPosition->position() : Vector3::zero());
    } else {
        const Vector3 r = motorbikeStartPosition->right();
        // The grid's origin lies 10 units behind the marker, and GetZigZagPosition puts slot 0 one
        // unit ahead of it, so the first bike stands 9 units behind the marker.
        const Vector3 p0 = motorbikeStartPosition->position() - f * 10;
        for (int i = 0; i < allLinkCount; ++i) slots.push_back(RodezeSpawn::GetZigZagPosition(p0, f, r, i));
    }

    // Filled with nulls at full size so that each racer's index equals its slot even when an
    // earlier bike fails.
    allLinks.assign(static_cast<std::size_t>(allLinkCount), nullptr);
    AILinkCount = allLinkCount - 1;
    AILinks.assign(static_cast<std::size_t>(AILinkCount), nullptr);

    for (_f = 0; _f < AILinkCount; ++_f) {
        auto link = CreateAIMotorbike(_f, slots[static_cast<std::size_t>(_f)], f);
        allLinks[static_cast<std::size_t>(_f)] = link;
        AILinks[static_cast<std::size_t>(_f)] = link;
        // Gives up the frame after each computer bike, so the work is spread out. Other code can
        // run in between and will find null links in the slots not reached yet.
        co_await engine::WaitForEndOfFrame();
    }

    // The player takes the last slot, behind the computer bikes: in a race of four they hold slots
    // 0 to 2 and the player slot 3.
    userLink = CreateUserMotorbike(AILinkCount, slots[static_cast<std::size_t>(AILinkCount)], f);
    allLinks[static_cast<std::size_t>(AILinkCount)] = userLink;
    if (RiderController* rider = userLink ? userLink->rider.get() : nullptr) rider->InitPlayerView();

    MotorbikeController* userBike = userLink ? userLink->motorbike.get() : nullptr;
    // Read after CreateUserMotorbike, when the player's upgrade offsets are already on the bike.
    // Without a player bike timeScale keeps its earlier value.
    if (userBike) timeScale = data->GetTimeScale(userBike->TotalTorque(0));

    // One entry for each link, in the same order; a racer without a bike or model keeps an empty
    // entry so that the later indexes still match.
    motorbikePhysicsRoots.assign(allLinks.size(), {});
    for (std::size_t i = 0; i < allLinks.size(); ++i) {
        MotorbikeController* bike = allLinks[i] ? allLinks[i]->motorbike.get() : nullptr;
        if (bike && bike->model) motorbikePhysicsRoots[i] = bike->model->root;
    }

    if (race.raceMode == GameData::RaceMode::KNOCKOUT) {
        auto* knockout = gameObject()->AddComponent<KnockoutGame>();
        knockoutMode = knockout;
        // Participants are added in grid order with the player last, and failed slots are skipped.
        for (const auto& link : allLinks)
            if (link && link->motorbike) knockout->participants.emplace_back(link->motorbike.get());
    }

    co_await engine::WaitForEndOfFrame();

    UI::Show<UI_InGame_Intro>();

    if (userBike && userBike->model) userBike->model->crashCount = 0;

    const int trackNumber = vesk ? vesk->currentTrackID : 0;
    if (vesk) vesk->currentLeague = VeskManager::LeagueName(GamePlaying::instance()->raceType, trackNumber);
    const std::string league = vesk ? vesk->currentLeague : std::string();
    // The track ID counts from zero and the event's level from one, so track 0 is reported as
    // level 1.
    AppEventTracker::PushEvent_Level(league, trackNumber + 1, userBike && userBike->data ? userBike->data->ID : 0, 0, 0, 0,
                                     Analytics::Feature_LEVEL_STATUS::ACTION_NAME::_start,
                                     Analytics::Feature_LEVEL_STATUS::RESULT::NONE,
                                     GameData::RaceModeName(race.raceMode), 0);

    // A template named by VeskManager takes precedence over the built-in path.
    const std::string standingsPath =
        vesk && !vesk->leaderboardTemplate.empty() ? vesk->leaderboardTemplate : std::string(LeaderboardController::TEMPLATE_PATH);
    if (auto* standings = SceneObjectTool::InstantiateResources<LeaderboardController>(standingsPath, false)) {
        leaderboardController = standings;
        // userBike may be null here, and AILinks may hold null entries for computer bikes that
        // failed.
        standings->CreateLeaderboard(userBike, AILinks);
        standings->Hide();
    } else {
        engine::Debug::LogWarningFormat("[InGameManager] no standings template at \"{}\"; the race shows no standings",
                                        standingsPath);
    }

    initProcessFinished = true;

    // Comes last, when the bikes it is to drive have been created.
    if (CheatManager::isAutoPlay) MotorbikeController::SupportAutoDriving(true);
}

// Only the bike is essential: a missing rider or driver template is replaced by a plain one, while
// a missing bike returns null and leaves the slot empty.
std::shared_ptr<LinkController> InGameManager::CreateAIMotorbike(int positionIndex, Vector3 position,
                                                                 Vector3 positionForward) {
    GameData* data = GameData::instance();
    auto* bike = ComponentOf<MotorbikeController>(data->CreateRandomMotorbike());
    if (!bike) {
        engine::Debug::LogError("[InGameManager] no computer bike could be made for slot " + std::to_string(positionIndex));
        return nullptr;
    }
    listMotoAI.emplace_back(bike);
    RiderController* rider = RiderOf(data->CreateRandomRiderSuitHelmet());
    auto* driver = MakeDriver<AIController>(GameEnvironment::instance()->motorbike.AIController, "AIController");
    return SetMotorbike(bike, positionIndex, position, positionForward, rider, driver, false);
}

// Uses the bike and rider objects the player has selected rather than making new ones, and
// activates them first. A missing bike returns null, and the race goes on without a player.
std::shared_ptr<LinkController> InGameManager::CreateUserMotorbike(int positionIndex, Vector3 position,
                                                                   Vector3 positionForward) {
    GameData* data = GameData::instance();
    GameObject* bikeObject = data->selectMotorbike();
    GameObject* riderObject = data->selectRider();
    if (bikeObject) bikeObject->SetActive(true);
    if (riderObject) riderObject->SetActive(true);
    auto* bike = ComponentOf<MotorbikeController>(bikeObject);
    if (!bike) {
        engine::Debug::LogError("[InGameManager] the player has no selected bike; the race runs without the player");
        return nullptr;
    }
    const GameSetting* setting = GameSetting::instance();
    const auto& env = GameEnvironment::instance()->motorbike;
    // With administratorUserAI set, a computer driver rides the player's bike. SetMotorbike still
    // treats the bike as the player's for upgrades, but gives this driver the map's cornering and
    // following data.
    InputController* driver = setting && setting->administratorUserAI
                                  ? MakeDriver<AIController>(env.AIController, "AIController")
                                  : MakeDriver<InputController>(env.userInputControllerPath, "UserInputController");
    return SetMotorbike(bike, positionIndex, position, positionForward, RiderOf(riderObject), driver, true);
}

// The order matters: offsets are cleared, then built up from the upgrades or the map's balance,
// and only then is the racer linked. Returns null when there is no bike or the link cannot be
// made.
std::shared_ptr<LinkController> InGameManager::SetMotorbike(MotorbikeController* motorbike, int motorbikePositionIndex,
                                                            Vector3 motorbikePosition, Vector3 motorbikePositionForward,
                                                            RiderController* rider, InputController* input, bool user) {
    if (!motorbike) return nullptr;
    MotorbikeController& m = *motorbike;
    // The code below adds to these offsets, and the player's bike is an existing object, so
    // without the reset a second race would stack its upgrades on those of the first.
    m.speed.topSubOffset1 = m.speed.topOffset1 = m.speed.topOffset2 = 0;
    m.torqueOffset1 = m.torqueOffset2 = m.torqueOffset3 = 0;
    m.curveResistanceOffset1 = m.curveResistanceOffset2 = 0;
    m.brakeTorqueOffset1 = m.brakeTorqueOffset2 = 0;

    // Decided by the kind of driver, not by the user flag, so a computer driver on the player's
    // bike is included.
    if (auto* ai = dynamic_cast<AIController*>(input)) {
        ai->cornerTopSpeedOffset = mapAIBalanceData.cornerTopSpeedOffset;
        // Copies: each rider derives its own offsets from its own bike.
        if (mapAIBalanceData.customAIFollowData) {
            ai->followFrontData = mapAIBalanceData.AIFollowFrontData;
            ai->followBackwardData = mapAIBalanceData.AIFollowBackwardData;
        }
    }
    if (GameSetting* setting = GameSetting::instance()) setting->AddAdminMotorbike(motorbike);

    GameData* data = GameData::instance();
    const GameData::RaceData& race = Race();
    // Stands in for a bike without data, so the upgrade formulas can be called without a null
    // test; it must live as long as the reference below.
    const MotorbikeData fallback;
    const MotorbikeData& d = m.data ? *m.data : fallback;
    if (user) {
        // A selected bike with no purchase record races with its offsets at zero.
        if (const GameData::PurchaseMotorbike* owned = data->selectPurchaseMotorbike()) {
            m.speed.topOffset1 += d.GetUpgradeValue(d.upgradeSpeed, static_cast<float>(owned->upgradeSpeedLevel), false, true);
            m.torqueOffset1 += d.GetUpgradeValue(d.upgradeTorque, static_cast<float>(owned->upgradeTorqueLevel), false, true);
            m.curveResistanceOffset1 +=
                d.GetUpgradeValue(d.upgradeCurve, static_cast<float>(owned->upgradeCurveLevel), false, true);
            m.brakeTorqueOffset1 += d.GetUpgradeValue(d.upgradeBrake, static_cast<float>(owned->upgradeBrakeLevel), false, true);
        }
    } else {
        // The map's balance is the base for each computer bike; the upgrade part further down is
        // added on top.
        m.speed.topOffset1 += mapAIBalanceData.topSpeedOffset;
        m.torqueOffset1 += mapAIBalanceData.torqueOffset;
        m.curveResistanceOffset1 += mapAIBalanceData.curveResistanceOffset;
        m.brakeTorqueOffset1 += mapAIBalanceData.brakeTorqueOffset;

        float levels[4];
        const GameData::PurchaseMotorbike* owned = data->selectPurchaseMotorbike();
        VeskManager* vesk = VeskManager::Instance.get();
        const float AILevel = vesk && vesk->BUILD_CREATIVE_VERSION
                                  ? static_cast<float>(GamePlaying::instance()->overridedAILevel)
                                  : race.AILevel;
        // Outside the campaign, a race level of -1 copies the player's own upgrades, stat by stat:
        // an owned bike at speed 3 and torque 5 gives opponents 3 and 5. The test reads the race's
        // own level, so the creative build's override does not prevent the copy. In the other
        // cases one level fills all four stats.
        if (GamePlaying::instance()->raceType != GameData::RaceType::Campaign && race.AILevel == -1 && owned) {
            levels[0] = static_cast<float>(owned->upgradeSpeedLevel);
            levels[1] = static_cast<float>(owned->upgradeTorqueLevel);
            levels[2] = static_cast<float>(owned->upgradeCurveLevel);
            levels[3] = static_cast<float>(owned->upgradeBrakeLevel);
        } else {
            std::fill(std::begin(levels), std::end(levels), AILevel);
        }
        floatMinMax range;
        // A grid slot without a balance row keeps the default range.
        if (const GameData::MapAIPositionBalanceData* slot = data->GetMapAIPositionBalanceData(motorbikePositionIndex))
            range = slot->upgrade;
        float drawn[4];
        // Each stat gets its own draw, so bikes with equal levels can still differ: level 3 with a
        // draw of 0.5 is evaluated as 3.5.
        for (float& r : drawn) r = range.random();
        // Race levels count from one and the lookup from zero, so level 1 asks for entry 0. With
        // any other result the bike keeps only the map's balance offsets.
        if (AIData::Instance()->GetAIMap(race.level - 1) == 100) {
            m.speed.topOffset1 += d.GetUpgradeValue(MotorbikeController::AI_UPGRADE_SPEED, levels[0] + drawn[0], false, false);
            m.torqueOffset1 += d.GetUpgradeValue(MotorbikeController::AI_UPGRADE_TORQUE, levels[1] + drawn[1], false, false);
            m.curveResistanceOffset1 +=
                d.GetUpgradeValue(MotorbikeController::AI_UPGRADE_CURVE, levels[2] + drawn[2], false, false);
            m.brakeTorqueOffset1 += d.GetUpgradeValue(MotorbikeController::AI_UPGRADE_BRAKE, levels[3] + drawn[3], false, false);
        }
    }

    std::shared_ptr<LinkController> link = LinkController::InitializePlay(
        motorbike, motorbikePositionIndex, motorbikePosition, motorbikePositionForward, rider, input, user);
    if (!link) return nullptr;

    if (MotorbikeModel* model = m.model.get()) {
        // An extra box around the model, centred on the body's box when there is one. Being a
        // trigger it does not push other bodies, and the end-of-race camera does not count it as
        // blocking the view.
        auto* box = model->gameObject()->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(MOTORBIKE_CORVER_COLLIDER_SIZE);
        if (engine::BoxCollider* body = model->bodyBoxColider.get()) box->SetCenter(body->center());
    }
    m.SetNeutralRPMEnable(true);
    if (user) m.engineAudioMasterVolume = MOTORBIKE_BEGIN_ENGINE_AUDIO_VOLUME;
    return link;
}

// Searches the roots in slot order and returns the link at the same index. The pointer is
// borrowed: allLinks keeps ownership, so it must not be deleted or kept beyond the race.
LinkController* InGameManager::MotorbikePhysicsRootToLink(const Transform* motorbikePhysicsRoot) {
    // Empty entries mark racers without a model, so a null root must be turned away before it can
    // match one of them.
    if (!motorbikePhysicsRoot) return nullptr;
    // allLinkCount is set well before the roots are filled; taking the smaller number keeps an
    // early call from reading past the end.
    const int n = std::min(allLinkCount, static_cast<int>(motorbikePhysicsRoots.size()));
    for (_f = 0; _f < n; ++_f)
        if (motorbikePhysicsRoots[static_cast<std::size_t>(_f)].get() == motorbikePhysicsRoot)
            return allLinks[static_cast<std::size_t>(_f)].get();
    return nullptr;
}

// Null when the root belongs to no racer, or when its link has lost the bike.
MotorbikeController* InGameManager::MotorbikePhysicsRootToMotorbike(const Transform* motorbikePhysicsRoot) {
    LinkController* link = MotorbikePhysicsRootToLink(motorbikePhysicsRoot);
    return link ? link->motorbike.get() : nullptr;
}

void InGameManager::UpdateCameraPosition() {
    // Cleared before the lookups, so a request is used up even if the objects are not found.
    updateCameraPosition = false;
    GameObject* camera = GameObject::Find("3D Camera (InGame)");
    GameObject* start = GameObject::Find(mapName + "/Motorbike Position");
    if (!camera || !start) return;
    Transform* t = camera->transform();
    t->SetPositionAndRotation(start->transform()->position(), start->transform()->rotation());
    // Moves 3 up and 50 back along the start's own axes, and only then tilts by 10 degrees.
    // Tilting first would slope the 50 unit step and change the camera's height.
    t->Translate(Vector3(0, 3, -50), engine::Space::Self);
    t->Rotate(Vector3(10, 0, 0), engine::Space::Self);
}

void InGameManager::UpdateMiniMap() {
    updateMiniMap = false;
    GameObject* road = GameObject::Find(mapName + "/Road");
    if (!road) {
        engine::Debug::Log("[InGameManager] error: road null.");
        return;
    }
    GameObject* background = GameObject::Find("UI Root (3D)/UI_InGame_Main/Default/Mini Map/Background");
    auto* sprite = background ? background->GetComponent<engine::RectTransform>() : nullptr;
    if (!sprite) {
        engine::Debug::Log("[InGameManager] error: mini map background null.");
        return;
    }
    // The road's box bounds, from a temporary box when it has no collider of its own.
    engine::Collider* collider = road->GetComponent<engine::Collider>();
    engine::BoxCollider* temporary = nullptr;
    if (!collider) collider = temporary = road->AddComponent<engine::BoxCollider>();
    const engine::Bounds bounds = collider->bounds();
    // The box exists only to measure the road, and is removed as soon as its bounds have been
    // copied.
    if (temporary) SceneObjectTool::DestroyImmediate(temporary);
    const Vector3 size = bounds.size();
    // An axis without extent gets a ratio of 0 instead of a division by zero. Across the map, a
    // width of 200 over a road 400 wide gives 0.5, and a centre at x 100 gives an offset of -50,
    // so the road's middle maps to 0.
    miniMap.pointRatio = Vector2(size.x != 0 ? sprite->width() / size.x : 0, size.y != 0 ? sprite->height() / size.y : 0);
    miniMap.pointOffset = Vector2(-bounds.center.x * miniMap.pointRatio.x, bounds.center.y * miniMap.pointRatio.y);
}

// ---- the grid ----

Vector3 RodezeSpawn::GetZigZagPosition(Vector3 p0, Vector3 fwr, Vector3 rgt, int index) {
    // Three bikes to a row. The index must not be negative, since the column picks entries from
    // the tables below.
    const int row = index / 3;
    const int column = index % 3;
    // Within a row each bike stands 2 units further back and 4 units further right than the one
    // before. Odd rows are shifted 2 units to the right, which makes the zigzag.
    static constexpr float evenOffset[3] = {-1, -3, -5}, evenSide[3] = {-6, -2, 2};
    static constexpr float oddOffset[3] = {0, -2, -4}, oddSide[3] = {-4, 0, 4};
    const bool even = row % 2 == 0;
    const float offset = even ? evenOffset[column] : oddOffset[column];
    const float side = even ? evenSide[column] : oddSide[column];
    // The 2 units returned for every pair of rows, together with the differing tables, keep the
    // rows evenly spaced. With the 2 added below, the first bikes of rows 0, 1 and 2 stand at 1,
    // -4 and -9 along the heading, 5 units apart.
    const float b = -6.0f * static_cast<float>(row) + 2.0f * static_cast<float>(row / 2) + offset;
    return p0 + fwr * (2 + b) + rgt * side;
}

// The column comes first and the row second: index 7 gives (1, 2).
Vector2 RodezeSpawn::GetRowCol(int index) {
    return {static_cast<float>(index % 3), static_cast<float>(index / 3)};
}
