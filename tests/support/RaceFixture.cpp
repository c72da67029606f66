/*
 * Runs a whole race without a player, from a campaign level's record to a ranked result. Load lays
 * the options over a copy of the record, loads the track scene and steps until the race manager is
 * ready. StartSignal then releases the bikes and notes the go time, from which Run measures both
 * its limit and the race time. Run steps the world until every bike has finished, a stop is asked
 * for or time runs out, and Collect reads the boards. RunRace chains these steps; a test that
 * calls them itself must keep the order.
 */
#include "support/RaceFixture.h"

#include "content/audio/AudioControllerTemplate.h"
#include "content/bikes/BikeTemplates.h"
#include "content/race/RaceScenes.h"
#include "content/rider/RiderTemplate.h"
#include "content/screens/ScreenTemplates.h"
#include "content/tracks/TrackScenes.h"
#include "data/GamePlaying.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Random.h"
#include "foundation/CTime.h"
#include "foundation/floatRandomBox.h"
#include "race/AIController.h"
#include "race/InGameManager.h"
#include "screens/UI_InGame_Main.h"
#include "vehicle/LinkController.h"
#include "vehicle/MotorbikeController.h"
#include "vehicle/RiderController.h"

#include <algorithm>

namespace racefixture {

// The loops bind by reference, so the returned pointer leads to the record in its list and not to
// a loop copy. The first match wins, and null means that no league has the level.
GameData::CampaignData* RaceFixture::CampaignLevel(int level) {
    for (auto& group : GameData::instance()->CampaignGroupDatas())
        for (auto* league : {&group.amateurs, &group.pros, &group.championships})
            for (auto& race : *league)
                if (race.level == level) return &race;
    return nullptr;
}

void RaceFixture::RegisterContent() {
    content::RegisterAudioControllerTemplate();
    BikeTemplates::RegisterAll();
    content::RegisterRiderTemplates();
    TrackScenes::RegisterAll();
    RaceScenes::Register();
    // Registration can run more than once in a process, so the scene is added only when it is not
    // there yet.
    if (!engine::SceneManager::HasScene("Empty")) engine::SceneManager::RegisterScene("Empty", [](engine::Scene) {});
}

RaceFixture::RaceFixture(const Options& options) : _options(options) {
    _world = std::make_unique<engine::testing::TestWorld>(options.frameTime);
    // Two random generators are in use and both get the seed, so that runs with equal options
    // start from the same random state.
    engine::Random::InitState(options.seed);
    floatRandomBox::InitState(options.seed);
    CTime::SetTimeScale(1);
}

RaceFixture::~RaceFixture() { _world.reset(); }

InGameManager* RaceFixture::manager() const { return InGameManager::instance(); }

// False means that the level is unknown, that the track has no such scene, or that the manager was
// not ready within 600 frames.
bool RaceFixture::Load() {
    RegisterContent();
    if (_options.screens) content::RegisterScreenTemplates();
    GameData* data = GameData::instance();
    data->Load();
    GameData::CampaignData* record = CampaignLevel(_options.level);
    if (!record) return false;
    GamePlaying* playing = GamePlaying::instance();
    playing->raceType = GameData::RaceType::Campaign;
    playing->raceData.Copy(*record);
    // This points at the stored record, while the overrides below are written to the copy in
    // raceData.
    playing->realRaceData = record;
    GameData::RaceData& race = playing->raceData;
    if (_options.knockout) race.raceMode = GameData::RaceMode::KNOCKOUT;
    if (!_options.track.empty()) {
        race.mapName = _options.track;
        // The id has to follow the name, because the scene is looked up from the id further down.
        race.mapID = GamePlaying::MapNameToID(_options.track);
    }
    // Zero or less leaves the level's own number, as for the laps below.
    if (_options.racers > 0) race.playerCount = _options.racers;
    if (_options.laps > 0) race.lapCount = _options.laps;
    const std::string track = GamePlaying::MapIDToString(race.mapID);
    const std::string mapType = _options.mapType.empty() ? GameData::MapTypeName(race.mapType) : _options.mapType;
    sceneName = TrackScenes::SceneName(track, mapType);
    if (!engine::SceneManager::HasScene(sceneName)) return false;
    engine::SceneManager::LoadScene(sceneName);
    // The wait is counted in frames, so its length depends on the frame time: at 1/60 s it is 10
    // seconds.
    for (int i = 0; i < 600; ++i) {
        _world->Step();
        if (manager() && manager()->initProcessFinished) return true;
    }
    return false;
}

void RaceFixture::StartSignal() {
    InGameManager* m = manager();
    if (!m) return;
    // With screens the HUD runs the countdown itself, so this branch only steps until its signal
    // goes off, for at most 1200 frames.
    if (_options.screens) {
        if (_options.autoDrive) MotorbikeController::SupportAutoDriving(true);
        for (int i = 0; i < 1200; ++i) {
            UI_InGame_Main* hud = UI_InGame_Main::Instance();
            if (hud && hud->_signalOff) break;
            _world->Step();
        }
        MotorbikeController* user = m->userLink ? m->userLink->motorbike.get() : nullptr;
        // The go time is the moment the user's first lap began, not the frame at which the loop
        // noticed it, so race time and lap times share a start. Without a user bike the current
        // time stands in.
        _goTime = user ? user->resultBoard.beginLapTime.time() : CTime::realtimeSinceStartup();
        return;
    }
    // Without a HUD the countdown is played by hand over three seconds: riders get their controls
    // at once, the AI is made ready after one second, and the bikes are released after two more.
    CTime::SetTimeScale(m->timeScale);
    for (auto& link : m->allLinks)
        if (link && link->rider) link->rider->accelerationBrakeHandleEnable = true;
    _world->StepSeconds(1);  // "3"
    for (auto& link : m->allLinks)
        if (link && link->AI) link->AI->ready = true;
    _world->StepSeconds(2);  // "2", "1"
    if (_options.autoDrive) MotorbikeController::SupportAutoDriving(true);
    for (auto& link : m->allLinks) {
        MotorbikeController* bike = link ? link->motorbike.get() : nullptr;
        if (!bike) continue;
        bike->accelerationBrakeHandleEnable = true;
        bike->SetNeutralRPMEnable(false);
        // No world step comes between the bikes, so all boards start within the same frame.
        bike->resultBoard.Start();
    }
    _goTime = CTime::realtimeSinceStartup();
}

Result RaceFixture::Run(const std::function<void()>& eachFrame) {
    InGameManager* m = manager();
    Result result;
    if (!m) return result;
    while (CTime::realtimeSinceStartup() - _goTime < _options.timeLimit) {
        _world->Step();
        ++result.frames;
        if (eachFrame) eachFrame();
        // A link without a bike counts as finished, so it cannot hold the race open until the
        // limit. With no links at all the condition is true and the run ends after one frame.
        const bool all = std::all_of(m->allLinks.begin(), m->allLinks.end(), [](const auto& link) {
            MotorbikeController* bike = link ? link->motorbike.get() : nullptr;
            return !bike || bike->resultBoard.finished;
        });
        // The stop flag is looked at after the callback, so a callback that sets it ends the run
        // in the same frame.
        if (all || stop) break;
    }
    // Collect builds a new result that knows nothing of the loop, so the frame count and the race
    // time are filled in afterwards.
    Result collected = Collect();
    collected.frames = result.frames;
    collected.raceTime = CTime::realtimeSinceStartup() - _goTime;
    return collected;
}

Result RaceFixture::RunRace() {
    if (!Load()) return {};
    if (_options.startSignal) StartSignal();
    return Run();
}

Result RaceFixture::Collect() const {
    Result r;
    InGameManager* m = manager();
    if (!m) return r;
    for (const auto& link : m->allLinks) {
        MotorbikeController* bike = link ? link->motorbike.get() : nullptr;
        if (!bike) continue;
        const ResultBoard& board = bike->resultBoard;
        BikeResult b;
        b.name = bike->gameObject()->name();
        b.user = bike->user;
        // The finish as the board recorded it; a finished bike keeps driving.
        b.laps = static_cast<int>(board.lapTimes.size());
        b.finished = board.finished;
        b.finishTime = board.totalLapTime.time();
        for (const auto& t : board.lapTimes) b.lapTimes.push_back(t.time());
        b.bestLap = board.bestLapTime.time();
        b.positionValue = bike->positionValue;
        b.mileage = bike->mileage;
        r.bikes.push_back(b);
    }
    // Finishers by their time, then the others by the race order.
    std::stable_sort(r.bikes.begin(), r.bikes.end(), [](const BikeResult& a, const BikeResult& b) {
        // For example, bikes finishing at 62.0 and 60.5 and two unfinished ones with position
        // values 5 and 8 come out as 60.5, 62.0, 8, 5. Equal bikes keep the order of the manager's
        // links, because the sort is stable.
        if (a.finished != b.finished) return a.finished;
        if (a.finished) return a.finishTime < b.finishTime;
        return a.positionValue > b.positionValue;
    });
    // Places follow the sorted order from 1, so bikes with equal times still get different places.
    for (std::size_t i = 0; i < r.bikes.size(); ++i) r.bikes[i].place = static_cast<int>(i) + 1;
    // all_of is true for an empty list, so a race without bikes needs the first check to not count
    // as finished.
    r.allFinished = !r.bikes.empty() && std::all_of(r.bikes.begin(), r.bikes.end(), [](const BikeResult& b) { return b.finished; });
    return r;
}

}  // namespace racefixture
