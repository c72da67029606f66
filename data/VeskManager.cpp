/*
 * Sets up the run-long manager and then drives it frame by frame. Awake keeps the first instance,
 * loads the bot names, flattens the campaign leagues into listRaceDatas and restores the rating
 * record; the level lookups and the unlocked count then read that list. Update does its work in a
 * fixed order: frame rate, designer reload, deferred calls, console gesture, connectivity. A
 * failed designer reload ends the frame early, so queued calls stay in veskExecuter until a later
 * frame. The gesture fields carry one pointer stroke from frame to frame.
 */
#include "data/VeskManager.h"

#include "data/Constant.h"
#include "data/GameDesignerDataContainer.h"
#include "data/ReadGameDesignerData.h"
#include "data/TournamentGameData.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/gui/Console.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "foundation/SceneObjectTool.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AppEventTracker.h"
#include "services/InternetConnectionManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>

// ---- creation -------------------------------------------------------------------------------------

void VeskManager::Awake() {
    if (VeskManager* first = Instance.get(); first && first != this) {
        // The manager's scene was loaded again: the first manager stays, this one goes with its object.
        _duplicate = true;
        // Update tests the flag set above, so a duplicate does no frame work if it is still called
        // before its object is gone. Returning here also keeps Instance and the shared lists with
        // the first manager.
        engine::Debug::Log("[VeskManager] a game manager exists already; the new one removes itself.");
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::Application::SetTargetFrameRate(60);
    // Reference size over real size: a screen 1280 wide gives 1920 / 1280 = 1.5. The cast keeps
    // the division in floating point. Both scales are computed here once, from the screen size at
    // creation.
    widthScale = WIDTH_REF / static_cast<float>(engine::Screen::width());
    heigthScale = HEIGHT_REF / static_cast<float>(engine::Screen::height());
    SceneObjectTool::KeepAcrossScenes(gameObject());
    LoadBotNames();
    InitListLevelMap();
    AppEventTracker::PushUserPropertiesDevice();
    AppEventTracker::PushUserDefaults();
    LoadRate();
    GameDesignerDataContainer::instance()->ParseData();
}

// The text may come from a file opened in binary mode, where a Windows line end leaves '\r' on the
// line after getline has taken the '\n'. Trimming comes before the empty test, so a line holding
// just '\r' yields no name: "Ann\r\n\r\nBob" gives Ann and Bob.
std::vector<std::string> VeskManager::ParseBotNames(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (!line.empty()) names.push_back(std::move(line));
    }
    return names;
}

// The list is cleared first, so with no path set or an unreadable file it ends up empty rather
// than keeping older names.
void VeskManager::LoadBotNames() {
    listBotNames.clear();
    if (textAssetBotName.empty()) return;
    const std::string path = engine::Application::dataPath() + "/Resources/" + textAssetBotName;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::Debug::LogWarningFormat("[VeskManager] no bot names at {}; the computer riders have none.", path);
        return;
    }
    std::stringstream text;
    text << file.rdbuf();
    listBotNames = ParseBotNames(text.str());
}

// ---- campaign ---------------------------------------------------------------------------------------

void VeskManager::InitListLevelMap() {
    // One run of consecutive levels: the first `count` races of one league in one campaign group.
    // The member pointer selects which league vector of the group is read.
    struct Block {
        int group;
        std::vector<GameData::CampaignData> GameData::CampaignGroupData::*league;
        int count;
    };
    using G = GameData::CampaignGroupData;
    // The order of the blocks is the order of play and fixes every level index. The counts add up
    // to 6 + 7 + 8 + 7 + 8 + 7 + 7 = 50; with full data, level index 6 is the first race of group
    // 1.
    static constexpr Block kBlocks[] = {
        {0, &G::amateurs, 6},      {1, &G::pros, 7},          {2, &G::championships, 8}, {4, &G::championships, 7},
        {5, &G::championships, 8}, {6, &G::championships, 7}, {7, &G::championships, 7},
    };
    GameData* data = GameData::instance();
    auto& groups = data->campaignGroupDatas;
    listRaceDatas.clear();
    for (const Block& block : kBlocks) {
        if (block.group >= static_cast<int>(groups.size())) {
            engine::Debug::LogErrorFormat("[VeskManager] error: the campaign has no group {}; its levels are missing.",
                                          block.group);
            // The blocks after a skipped one move down to lower indices, so a level's index holds
            // only while the authored data is complete.
            continue;
        }
        auto& races = groups[static_cast<std::size_t>(block.group)].*block.league;
        if (static_cast<int>(races.size()) < block.count)
            engine::Debug::LogErrorFormat("[VeskManager] error: campaign group {} holds {} of its {} levels.",
                                          block.group, races.size(), block.count);
        const std::size_t n = std::min(races.size(), static_cast<std::size_t>(block.count));
        // The list holds pointers into GameData's own vectors. Adding or removing races there can
        // invalidate them, so the list must be built again after such a change.
        for (std::size_t i = 0; i < n; ++i) listRaceDatas.push_back(&races[i]);
    }
    // A level opens once the level before it is won with at least one star.
    for (std::size_t i = 1; i < listRaceDatas.size(); ++i)
        if (listRaceDatas[i]->star < 0 && listRaceDatas[i - 1]->star > 0) listRaceDatas[i]->star = 0;
    // Counted after the opening pass so that newly opened levels are included. That pass sets a
    // star count of 0, which does not open the next level in turn: stars 3, -1, -1 become 3, 0,
    // -1, and two levels are open.
    data->numLevelUnlock = GetNumLevelMapUnlocked();
    AppEventTracker::PushUserProperty_Level(data->numLevelUnlock);
}

GameData::CampaignData* VeskManager::GetRaceData(int id) const {
    // Tested before anything else because front() and back() below need a list with at least one
    // level.
    if (listRaceDatas.empty()) return nullptr;
    if (id < 0) {
        engine::Debug::LogErrorFormat("[VeskManager] error: no level {}; the first level stands in.", id);
        return listRaceDatas.front();
    }
    if (id >= RaceDataCount()) return listRaceDatas.back();
    return listRaceDatas[static_cast<std::size_t>(id)];
}

GameData::CampaignData* VeskManager::GetLastRaceData() const {
    return listRaceDatas.empty() ? nullptr : listRaceDatas.back();
}

std::string VeskManager::LeagueName(GameData::RaceType raceType, int trackID) {
    if (raceType == GameData::RaceType::Campaign) {
        // The clamp keeps the index inside the name table at both ends; it needs at least one
        // chapter name, as an empty table would make the upper bound -1.
        const int chapter = std::clamp(trackID / Constant::MAP_PER_CHAPTER, 0,
                                       static_cast<int>(Constant::CHAPTER_NAMES.size()) - 1);
        return Constant::CHAPTER_NAMES[static_cast<std::size_t>(chapter)];
    }
    if (raceType == GameData::RaceType::Tournament)
        return "TOURNAMENT " + std::to_string(TournamentGameData::Instance()->Level());
    return std::string();
}

int VeskManager::GetNumLevelMapUnlocked() const {
    int n = 0;
    for (const auto* race : listRaceDatas)
        if (race->star >= 0) ++n;
    return n;
}

// ---- rating prompt ------------------------------------------------------------------------------------

void VeskManager::LoadRate() {
    // The record is a list of numbers joined by '|', as SaveRate writes it. When nothing is
    // stored, rateState is left as it is.
    const std::string text = platform::PlayerPrefs::GetString(RATE_STATE_KEY, "");
    if (text.empty()) return;
    rateState.clear();
    std::size_t start = 0;
    // Equality with the size is let in so that an empty piece after a trailing bar is still
    // visited; the last piece sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t bar = text.find('|', start);
        if (bar == std::string::npos) bar = text.size();
        std::int32_t value = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + bar;
        const auto [end, ec] = std::from_chars(first, last, value);
        // A piece counts only when the whole of it is a number in 32-bit range. "3||x7|12" gives 3
        // and 12: the empty piece and "x7" are dropped without stopping the rest.
        if (ec == std::errc() && end == last && first != last) rateState.push_back(value);
        start = bar + 1;
    }
}

void VeskManager::SaveRate() {
    std::string text;
    for (std::size_t i = 0; i < rateState.size(); ++i) {
        if (i > 0) text += '|';
        text += std::to_string(rateState[i]);
    }
    platform::PlayerPrefs::SetString(RATE_STATE_KEY, text);
    platform::PlayerPrefs::Save();
}

// ---- deferred calls -------------------------------------------------------------------------------------

void VeskManager::ExecuteInUpdate(VeskDelegateAction action) {
    // An empty function is refused here because RunDeferredCalls invokes the entries without
    // testing them, and calling an empty std::function throws.
    if (action) veskExecuter.push_back(std::move(action));
}

void VeskManager::DelayDoFunction(float delay, VeskDelegateAction action) {
    StartCoroutine(DelayRoutine(delay, std::move(action)));
}

// The action is taken by value so that it lives in the coroutine's own frame; a reference would
// dangle once DelayDoFunction has returned.
engine::Routine VeskManager::DelayRoutine(float delay, VeskDelegateAction action) {
    co_await engine::WaitForSeconds(delay);
    if (action) action();
}

void VeskManager::RunDeferredCalls() {
    if (veskExecuter.empty()) return;
    // Taken out first: a call may queue another one, which then runs on the next frame.
    std::vector<VeskDelegateAction> calls;
    calls.swap(veskExecuter);
    for (auto& call : calls) call();
}

// ---- overlays -------------------------------------------------------------------------------------------

// ---- each frame -----------------------------------------------------------------------------------------

void VeskManager::Update() {
    if (_duplicate) return;
    UpdateFrameRate();
    if (!UpdateDesignerReload()) return;
    RunDeferredCalls();
    // The gesture is sampled only while the console is enabled, since the test stops at the first
    // false operand.
    if (consoleEnable && isGestureDone()) {
        if (engine::gui::Console* console = engine::gui::Console::instance()) console->Show(true);
        consoleVisible = true;
        engine::Debug::Log("[VeskManager] developer console opened");
    }
    if (consoleVisible) {
        engine::gui::Console* console = engine::gui::Console::instance();
        // Follows the console itself, so the flag drops once the console is closed or does not
        // exist.
        consoleVisible = console && console->visible();
    }
    UpdateConnectivity();
}

void VeskManager::UpdateFrameRate() {
    if (!showFPS) return;
    engine::gui::AddReceiver(this);  // the label; adding again does nothing
    const double now = engine::Time::realtimeSinceStartup();
    if (isFirstTime) {
        isFirstTime = false;
        lastUpdateTime = now;
        frameCount = 1;
        return;
    }
    if (frameCount >= 30) {
        fps = 1.0 / ((now - lastUpdateTime) / frameCount);
        lastUpdateTime = now;
        frameCount = 1;
    }
    ++frameCount;
}

void VeskManager::OnGUI() {
    if (!showFPS) return;
    // Adding 0.5 before the cut rounds to the nearest whole number: 49.6 shows as 50 and takes the
    // green colour.
    const int shown = static_cast<int>(fps + 0.5);
    engine::gui::Label("FPS: " + std::to_string(shown), engine::Rect(12, 12, 200, 30),
                       shown >= 50 ? engine::Color(0.4f, 1, 0.4f) : engine::Color(1, 0.8f, 0.3f), 24);
}

bool VeskManager::UpdateDesignerReload() {
    using engine::Input;
    using engine::KeyCode;
    if (!Input::GetKey(KeyCode::LeftControl) || !Input::GetKeyDown(KeyCode::S)) return true;
    // False makes Update skip the rest of this frame; the tables are parsed only after a
    // successful read.
    if (!ReadGameDesignerData::Read()) return false;
    GameDesignerDataContainer::instance()->ParseData();
    ShowText("Parse Data");
    return true;
}

void VeskManager::UpdateConnectivity() {
    const bool reachable = InternetConnectionManager::CanReachToTheWorld();
    // Only a change is reported. The remembered state starts as false, so a run that begins
    // offline sends nothing until the connection first appears.
    if (reachable == lastInternetState) return;
    lastInternetState = reachable;
    AppEventTracker::PushUserProperty_Internet(reachable);
}

// ---- console gesture ------------------------------------------------------------------------------------

void VeskManager::ResetGesture() {
    gestureDetector.clear();
    gestureCount = 0;
}

// Collects the path of the held pointer. Releasing it drops both the points and the loop count, so
// all loops must belong to one stroke. A point is kept only when more than 10 pixels from the last
// one, which filters jitter and keeps a resting pointer from filling the list.
void VeskManager::SampleGesture() {
    using engine::Input;
    if (Input::GetMouseButtonUp(0)) {
        ResetGesture();
        return;
    }
    if (!Input::GetMouseButton(0)) return;
    const engine::Vector3 mouse = Input::mousePosition();
    const engine::Vector2 point{mouse.x, mouse.y};
    if (gestureDetector.empty() || engine::Vector2::Distance(point, gestureDetector.back()) > 10.0f)
        gestureDetector.push_back(point);
}

bool VeskManager::isGestureDone() {
    SampleGesture();
    if (gestureDetector.size() <= 4) return false;
    gestureSum = {0, 0};
    gestureLength = 0;
    engine::Vector2 previous{0, 0};
    // The last segment is not walked.
    for (std::size_t i = 0; i + 2 < gestureDetector.size(); ++i) {
        const engine::Vector2 segment = gestureDetector[i + 1] - gestureDetector[i];
        gestureSum = gestureSum + segment;
        gestureLength += segment.magnitude();
        // A turn of more than 90 degrees between neighbouring segments is a scribble, not a loop,
        // and costs the loops counted so far. The first segment passes because its product with
        // the zero vector is 0.
        if (engine::Vector2::Dot(segment, previous) < 0) {
            ResetGesture();
            return false;
        }
        previous = segment;
    }
    const int screen = engine::Screen::width() + engine::Screen::height();
    // A loop is a long path that ends near its start. On a 1920 by 1080 screen the sum is 3000, so
    // the path must exceed 750 pixels while its net displacement stays below 375.
    if (!(gestureLength > static_cast<float>(screen / 4) && gestureSum.magnitude() < static_cast<float>(screen / 8)))
        return false;
    // Only the points are dropped, so the next loop is measured afresh while the count goes on
    // towards ten.
    gestureDetector.clear();
    ++gestureCount;
    return gestureCount > 9;
}
