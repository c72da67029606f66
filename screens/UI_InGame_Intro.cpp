/*
 * Plays the race intro as one coroutine, from Start to Close. It settles the automatic driving
 * toggle, launches a copy of a randomly picked camera path, fades the curtain over it, and waits
 * for the path's time or for `skip`. Then it destroys the copy, opens the HUD and closes.
 * RoadFlight only computes points and touches no state, and its result replaces those of the
 * second path's copy.
 */
#include "screens/UI_InGame_Intro.h"

#include "data/GameData.h"
#include "data/GamePlaying.h"
#include "data/GameSetting.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/Selectable.h"
#include "race/InGameCameraEffect.h"
#include "race/InGameManager.h"
#include "race/RoadData.h"
#include "screens/UI_Curtain.h"
#include "screens/UI_InGame_Main.h"
#include "services/AppEventTracker.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/MotorbikeModel.h"

#include <algorithm>

void UI_InGame_Intro::Start() {
    StartCoroutine(IntroProcess());
}

std::vector<engine::CameraPathAnimator::Point> UI_InGame_Intro::RoadFlight(const RoadData& road, engine::Vector3 bikePosition,
                                                                            engine::Quaternion bikeRotation, float reach) {
    std::vector<engine::CameraPathAnimator::Point> points;
    const int count = static_cast<int>(road.datas.size());
    if (count < 2) return points;
    auto centre = [&](int i) {
        const RoadData::Data& d = road.datas[static_cast<size_t>(i)];
        return (d.lineLeft + d.lineRight) * 0.5f;
    };
    int nearest = 0;
    float best = (centre(0) - bikePosition).sqrMagnitude();
    for (int i = 1; i < count; ++i) {
        float d = (centre(i) - bikePosition).sqrMagnitude();
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    // Turns world offsets into the bike's own space. For a bike whose forward points along world
    // x, a road centre 20 in front of it becomes (0, 4, 20) once raised.
    const engine::Quaternion toLocal = engine::Quaternion::Inverse(bikeRotation);
    const engine::Vector3 rider(0, 1, 0);
    std::vector<engine::Vector3> ahead;
    float travelled = 0;
    engine::Vector3 last = centre(nearest);
    for (int step = 1, i = (nearest + 1) % count; step < count && travelled < reach; ++step, i = (i + 1) % count) {
        engine::Vector3 c = centre(i);
        travelled += (c - last).magnitude();
        last = c;
        if (travelled >= 10) ahead.push_back(toLocal * (c - bikePosition) + engine::Vector3(0, 4, 0));
    }
    // Every other line is plenty for a smooth curve; fly from the farthest back to the bike.
    for (int k = static_cast<int>(ahead.size()) - 1; k >= 0; k -= 2) {
        engine::Vector3 p = ahead[static_cast<size_t>(k)];
        points.push_back({p, engine::Quaternion::LookRotation((rider - p).normalized())});
    }
    // The flight ends on two fixed points, one beside and in front of the bike and one behind it,
    // both looking at a spot 1 above its root. A road with two lines or more therefore gives at
    // least two points.
    for (engine::Vector3 p : {engine::Vector3(1.5f, 2.5f, 3), engine::Vector3(0, 2.2f, -5.5f)})
        points.push_back({p, engine::Quaternion::LookRotation((rider - p).normalized())});
    return points;
}

engine::Routine UI_InGame_Intro::IntroProcess() {
    // Without race data the intro acts as a campaign race of level 0. Type and level are read
    // once, so the opening and closing events agree.
    GamePlaying* playing = GamePlaying::instance();
    GameData::RaceType type = playing ? playing->raceType : GameData::RaceType::Campaign;
    int level = playing ? playing->raceData.level : 0;
    bool campaign = type == GameData::RaceType::Campaign;
    if (campaign) AppEventTracker::PushEvent_Level_Intro(true, level);

    bool starred = campaign && playing && playing->realRaceData && playing->realRaceData->star > 0;
    if (UI_automaticDriving) {
        if (type == GameData::RaceType::Practice || starred) {
            GameSetting* setting = GameSetting::instance();
            UI_automaticDriving->SetIsOn(setting && setting->automaticDriving);
        } else {
            engine::Object::Destroy(UI_automaticDriving->gameObject());
        }
    }

    float pathTime = 0;
    const int paths = std::min<int>(2, static_cast<int>(resource_cameraPaths.size()));
    if (paths > 0) {
        int index = engine::Random::Range(0, paths);
        engine::CameraPathAnimator* path = resource_cameraPaths[static_cast<size_t>(index)].get();
        InGameManager* manager = InGameManager::instance();
        engine::Transform* bikeRoot = nullptr;
        if (manager && manager->userLink && manager->userLink->motorbike && manager->userLink->motorbike->model)
            bikeRoot = manager->userLink->motorbike->model->root.get();
        engine::Camera* camera = nullptr;
        if (InGameCameraEffect* effect = InGameCameraEffect::instance.get()) camera = effect->camera.get();
        if (!camera) camera = engine::Camera::main();
        if (path) {
            // Set before the copy is made, because nothing below sets the camera on the copy.
            path->animationObject = camera ? camera->transform() : nullptr;
            engine::GameObject* copy = engine::Object::Instantiate(path->gameObject());
            // The second flight follows this track's own lines when it has them.
            if (index == 1 && manager && manager->roadData && bikeRoot) {
                auto points = RoadFlight(*manager->roadData, bikeRoot->localPosition(), bikeRoot->localRotation());
                // With fewer than two points the copy keeps the path it came with.
                if (points.size() >= 2) copy->GetComponent<engine::CameraPathAnimator>()->points = std::move(points);
            }
            copy->SetActive(true);
            if (bikeRoot) {
                // RoadFlight's points are relative to this pose, so the copy has to stand exactly
                // where the bike root does.
                copy->transform()->SetLocalPosition(bikeRoot->localPosition());
                copy->transform()->SetLocalRotation(bikeRoot->localRotation());
            }
            _flight = copy->GetComponent<engine::CameraPathAnimator>();
            if (_flight) {
                _flight->Play();
                pathTime = _flight->pathTime;
            }
        }
    }

    // Under the root itself (no parent), so it joins the stack as a full screen.
    UI_Curtain* curtain = UI_Curtain::Show_1(nullptr);
    if (curtain) {
        curtain->SetStackIndex(0);
        bool lifted = false;
        co_await StartCoroutine(curtain->Fade_10_Process(CURTAIN_TIME1, 0, [&lifted](UI_Curtain*, float, bool done) {
            if (done) lifted = true;
        }));
    }

    // A tap on the background cuts the flight short.
    const float flightEnd = engine::Time::time() + std::max(0.0f, pathTime - CURTAIN_TIME1);
    co_await engine::WaitUntil([this, flightEnd] { return skip || engine::Time::time() >= flightEnd; });

    if (_flight) {
        _flight->Stop();
        engine::Object::Destroy(_flight->gameObject());
        _flight = nullptr;
    }
    // The HUD is opened before this screen closes, and after Close the routine uses nothing but
    // its locals.
    if (UI_InGame_Main* hud = UI::Show<UI_InGame_Main>()) hud->InitSuperMiniMap();
    Close();
    if (campaign) AppEventTracker::PushEvent_Level_Intro(false, level);
}
