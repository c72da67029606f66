/*
 * Fills one scrolling list with level buttons, sorts them into tab groups and decides which group
 * is visible. Awake binds the tabs and starts a coroutine that makes the buttons in batches; its
 * counters live in the panel, so a build cut short by disabling resumes at the next enable. The
 * tabs and OpenLastestGroup both show a group through the panel's Open, which closes the other
 * groups and then schedules a scroll to the group's active level. While the creative flag is set,
 * Update also copies three text fields into the race settings.
 */
#include "lobby/MapPanel.h"

#include "data/GamePlaying.h"
#include "data/MotorbikeData.h"
#include "data/VeskManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "lobby/LobbyMonitor.h"
#include "lobby/MapButton.h"
#include "lobby/ScrollViewFocusFunctions.h"
#include "services/AppEventTracker.h"

#include <charconv>

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// A whole number of digits only (a sign or anything else makes it unusable).
std::optional<int> Digits(const std::string& text) {
    // Nine digits give at most 999999999, which fits a 32-bit int, so the parse below cannot
    // overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use: "12a" yields 12 with `end`
    // before the "a", and only the end test rejects it. It also accepts a minus, so "-0" needs the
    // sign test.
    if (error != std::errc() || end != text.data() + text.size() || text[0] == '-' || text[0] == '+') return std::nullopt;
    return value;
}

std::optional<int> Within(const std::string& text, int low, int high) {
    std::optional<int> value = Digits(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

}  // namespace

// ---- group tab ----------------------------------------------------------------------------------------

bool MapGroupButton::IsSelected() const { return selectGO && selectGO->activeSelf(); }

void MapGroupButton::AddListener(std::function<void()> action) {
    if (button) button->onClick += std::move(action);
}

void MapGroupButton::SetSelect(bool selected) {
    Show(selectGO, selected);
    Show(nonSelectGO, !selected);
}

// ---- group ----------------------------------------------------------------------------------------------

void MapPanel::MapGroup::Init() {
    if (!button) return;
    // weak_from_this gives a usable pointer only when a shared_ptr already owns the group;
    // otherwise the click does nothing.
    std::weak_ptr<MapGroup> self = weak_from_this();
    button->AddListener([self] {
        if (auto group = self.lock()) group->Open();
    });
}

void MapPanel::MapGroup::Open() {
    if (button) button->SetSelect(true);
    for (auto& map : maps) Show(map, true);
}

void MapPanel::MapGroup::Close() {
    if (button) button->SetSelect(false);
    for (auto& map : maps) Show(map, false);
}

MapButton* MapPanel::MapGroup::GetActiveMap() const {
    for (const auto& map : maps) {
        if (!map) continue;
        MapButton* button = map->GetComponent<MapButton>();
        if (button && button->IsLastestMap()) return button;
    }
    return nullptr;
}

// ---- panel ------------------------------------------------------------------------------------------------

void MapPanel::Awake() {
    VeskManager* manager = VeskManager::Instance.get();
    // Without a manager the panel counts as not creative and the three fields are hidden.
    const bool creative = manager && manager->BUILD_CREATIVE_VERSION;
    for (auto* field : {inputNumRiders.get(), inputLevelAI.get(), inputLapCount.get()})
        if (field) field->gameObject()->SetActive(creative);
    // The groups must exist before the build starts: with an empty mapGroups it would find no tab
    // for the first level and give up on the whole list.
    InitGroup();
    StartBuilding();
}

void MapPanel::InitGroup() {
    mapGroups.clear();
    for (auto& tab : mapGroupButtons) {
        auto group = std::make_shared<MapGroup>();
        group->button = tab;
        // The handler holds the group weakly, since mapGroups is its owner. After the list is
        // cleared, an older handler finds nothing to lock and does nothing.
        std::weak_ptr<MapGroup> weak = group;
        engine::Ref<MapPanel> self(this);
        if (tab)
            tab->AddListener([self, weak] {
                if (auto g = weak.lock(); g && self) self->Open(*g);
            });
        mapGroups.push_back(std::move(group));
    }
    if (mapGroups.size() != GROUP_SIZES.size())
        engine::Debug::LogWarningFormat("[MapPanel] {} group tabs for {} level groups; levels without a tab are not shown.",
                                        mapGroups.size(), GROUP_SIZES.size());
}

void MapPanel::StartBuilding() {
    // buildFinished also needs a count above zero, so a build that found no levels is tried again
    // at the next enable.
    if (_building || buildFinished()) return;
    if (!isActiveAndEnabled()) return;
    StartCoroutine(BuildButtons());
}

engine::Routine MapPanel::BuildButtons() {
    _building = true;
    VeskManager* manager = VeskManager::Instance.get();
    const int count = manager ? manager->RaceDataCount() : 0;
    _toBuild = count;
    // The content stays hidden until the build ends, so the half-filled list is not seen.
    if (mapView && mapView->content) mapView->content->gameObject()->SetActive(false);
    if (manager) manager->ShowWaiting();
    if (!mapButtonTemplate) engine::Debug::LogError("[MapPanel] error: no level button template; no level is shown.");

    // Levels go to the groups in list order, each group taking its size.
    while (mapButtonTemplate && _built < count) {
        // The group is worked out afresh from _built, so a resumed build needs no other state. For
        // _built = 14 the loop passes the groups of 6 and 7, stops with first = 13 and picks index
        // 2, which takes levels 13 to 20 counted from zero.
        int group = 0, first = 0;
        while (group < static_cast<int>(GROUP_SIZES.size()) && _built >= first + GROUP_SIZES[static_cast<std::size_t>(group)])
            first += GROUP_SIZES[static_cast<std::size_t>(group++)];
        if (group >= static_cast<int>(mapGroups.size())) {
            engine::Debug::LogWarningFormat("[MapPanel] level {} has no group tab; it and the levels after it are not shown.",
                                            _built + 1);
            // Counts the levels without a tab as done, so later enables do not start the build
            // again.
            _built = count;
            break;
        }
        CreateMap(*mapGroups[static_cast<std::size_t>(group)], manager->GetRaceData(_built));
        // Counted before the wait: a build stopped during that wait goes on with the next level
        // and makes no button twice.
        ++_built;
        if (_built % BUTTONS_PER_FRAME == 0) co_await engine::WaitForEndOfFrame();
    }
    // Also reached when there is no template; with a count above zero the build is then finished
    // and not repeated at each enable.
    _built = count;
    _building = false;
    // Every button was created active, so the other groups' buttons have to be closed before the
    // content is shown again.
    OpenLastestGroup();
    if (VeskManager* m = VeskManager::Instance.get()) m->HideWaiting();
    if (mapView && mapView->content) mapView->content->gameObject()->SetActive(true);
}

void MapPanel::CreateMap(MapGroup& group, GameData::CampaignData* data) {
    if (!mapButtonTemplate || !mapView || !mapView->content) return;
    engine::GameObject* copy = engine::Object::Instantiate(mapButtonTemplate->gameObject(), mapView->content->transform());
    if (data) copy->SetName("Level" + std::to_string(data->level));
    copy->SetActive(true);
    if (MapButton* button = copy->GetComponent<MapButton>()) button->InitData(data);
    group.maps.push_back(copy);
}

// `levelCount` is a reference and carries the remainder from one group to the next.
bool MapPanel::CheckUnlockedLevel(int& levelCount, int groupCount, MapGroup& groupToOpen) {
    levelCount -= groupCount;
    if (levelCount > 0) return false;
    Open(groupToOpen);
    return true;
}

void MapPanel::OpenLastestGroup() {
    if (mapGroups.empty()) return;
    // With 9 levels unlocked the first group leaves 3 and the second leaves -4, so the second
    // opens. Exactly 6 leaves 0 and opens the first.
    int remaining = GameData::instance()->numLevelUnlock;
    const std::size_t groups = std::min(mapGroups.size(), GROUP_SIZES.size());
    for (std::size_t i = 0; i < groups; ++i)
        if (CheckUnlockedLevel(remaining, GROUP_SIZES[i], *mapGroups[i])) return;
    // More levels are unlocked than the tabbed groups hold, so the last group is opened.
    Open(*mapGroups.back());
}

engine::Routine MapPanel::DelayOpenGroup() {
    co_await engine::WaitForEndOfFrame();
    OpenLastestGroup();
}

void MapPanel::Open(MapGroup& group) {
    for (std::size_t i = 0; i < mapGroups.size(); ++i) {
        MapGroup& g = *mapGroups[i];
        if (&g == &group) {
            g.Open();
            if (!(g.button && g.button->IsSelected()) || isInit)
                AppEventTracker::PushEvent_ClickButton("select_map", "group_" + std::to_string(i + 1));
        } else {
            g.Close();
        }
    }
    // Null when no level of the group is both open and unwon, or when the group has no buttons
    // yet; there is then nothing to focus on.
    MapButton* active = group.GetActiveMap();
    if (!active) {
        if (mapView) mapView->SetVerticalNormalizedPosition(1);
        return;
    }
    // A focus still waiting from an earlier tab would scroll to a button that is now hidden, so it
    // is stopped first.
    if (scrollRoutine) StopCoroutine(scrollRoutine);
    if (isActiveAndEnabled()) scrollRoutine = StartCoroutine(FocusLater(active->gameObject()->GetComponent<engine::RectTransform>()));
}

engine::Routine MapPanel::FocusLater(engine::Ref<engine::RectTransform> item) {
    co_await engine::WaitForEndOfFrame();
    // Either object may have gone during the wait, so both are tested again.
    if (!mapView || !item) co_return;
    // The list was laid out for the group shown before; place the new group's buttons first.
    engine::UISystem::Refresh();
    ScrollViewFocusFunctions::FocusOnItem(mapView.get(), item.get());
}

void MapPanel::OnEnable() {
    // The first enable only sets the flag, because Awake has already asked for the build and its
    // end opens a group.
    if (!isInit) {
        isInit = true;
        return;
    }
    // A build stopped by an earlier disable goes on; its end opens the latest group.
    if (!buildFinished()) {
        StartBuilding();
        return;
    }
    OpenLastestGroup();
}

void MapPanel::OnDisable() {
    // Clearing the flag lets StartBuilding pass its guard at the next enable, while _built keeps
    // the place reached.
    if (_building) {
        // The build stops with the panel; its overlay must not stay over the lobby.
        _building = false;
        if (VeskManager* manager = VeskManager::Instance.get()) manager->HideWaiting();
    }
    if (LobbyMonitor* monitor = LobbyMonitor::instance(); monitor->tournamentToRace) monitor->tournamentToRace = false;
}

void MapPanel::Update() {
    VeskManager* manager = VeskManager::Instance.get();
    if (manager && manager->BUILD_CREATIVE_VERSION) ApplyCreativeFields();
}

std::optional<int> MapPanel::ParseRiders(const std::string& text) {
    return Within(text, 1, GameData::PLAYER_MAX_COUNT);
}

std::optional<int> MapPanel::ParseLaps(const std::string& text) {
    // The upper limit is 1048576, so "0" and "2000000" both give no value.
    return Within(text, 1, 1 << 20);
}

std::optional<int> MapPanel::ParseAILevel(const std::string& text) {
    return Within(text, 0, MotorbikeData::AI_UPGRADE_STEPS);
}

// Uses the manager without a null test; Update calls this only after finding one.
void MapPanel::ApplyCreativeFields() {
    VeskManager* manager = VeskManager::Instance.get();
    GamePlaying* playing = GamePlaying::instance();
    struct Field {
        engine::InputField* input;
        std::optional<int> (*parse)(const std::string&);
        const char* what;
    };
    const Field fields[3] = {{inputNumRiders.get(), &ParseRiders, "racer count"},
                             {inputLevelAI.get(), &ParseAILevel, "computer level"},
                             {inputLapCount.get(), &ParseLaps, "lap count"}};
    std::optional<int> values[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string text = fields[i].input ? fields[i].input->text() : std::string();
        if (text.empty()) continue;
        values[i] = fields[i].parse(text);
        // The fields are read every frame, so the rejected text is remembered and logged once. A
        // different bad entry in the same field is logged again.
        if (!values[i] && _reportedEntries[i] != text) {
            _reportedEntries[i] = text;
            engine::Debug::LogWarningFormat("[MapPanel] the {} \"{}\" cannot be used; the default stands.", fields[i].what,
                                            text);
        }
    }
    // Only the racer count falls back to a constant, 10, on each frame without a usable entry. The
    // other two settings are simply not written then.
    manager->numRiders = values[0].value_or(DEFAULT_RIDERS);
    if (values[1]) playing->raceData.AILevel = static_cast<float>(*values[1]);
    if (values[2]) playing->overridedLapCount = *values[2];
}
