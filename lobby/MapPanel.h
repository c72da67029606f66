#pragma once
// The level-group map: one scrolling list of every campaign level, divided into seven level groups
// chosen by tabs. The level buttons are made from a template when the panel is first shown, five a
// frame behind the waiting overlay. In the creative build three fields override the racer count,
// the computer riders' level and the lap count of the next race.
#include "data/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/Routine.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class InputField;
class RectTransform;
class ScrollRect;
}  // namespace engine
class MapButton;

class MapGroupButton : public engine::Behaviour {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> nonSelectGO, selectGO;

    bool IsSelected() const;
    void AddListener(std::function<void()> action);
    void SetSelect(bool selected);
};

class MapPanel : public engine::Behaviour {
public:
    static constexpr int BUTTONS_PER_FRAME = 5;
    static constexpr int DEFAULT_RIDERS = 10;
    // The level groups' sizes, in group order (50 levels in all).
    static constexpr std::array<int, 7> GROUP_SIZES{6, 7, 8, 7, 8, 7, 7};

    class MapGroup : public std::enable_shared_from_this<MapGroup> {
    public:
        engine::Ref<MapGroupButton> button;
        std::vector<engine::Ref<engine::GameObject>> maps;  // the group's level buttons, in creation order

        // Binds the tab to this group's Open (the panel binds its own Open instead).
        void Init();
        void Open();
        void Close();
        // The group's first level button that is open and not yet won; none when every level is won
        // or locked.
        MapButton* GetActiveMap() const;
    };

    std::vector<engine::Ref<MapGroupButton>> mapGroupButtons;
    engine::Ref<engine::ScrollRect> mapGroupSelectorView;
    engine::Ref<engine::ScrollRect> mapView;
    engine::Ref<MapButton> mapButtonTemplate;
    engine::Ref<engine::InputField> inputNumRiders, inputLevelAI, inputLapCount;
    std::vector<std::shared_ptr<MapGroup>> mapGroups;
    bool isInit = false;
    engine::RoutineHandle scrollRoutine;

    void Open(MapGroup& group);
    void OpenLastestGroup();
    void CreateMap(MapGroup& group, GameData::CampaignData* data);
    // One step of finding the latest group: takes the group's size off `levelCount` and opens the
    // group when that leaves nothing.
    bool CheckUnlockedLevel(int& levelCount, int groupCount, MapGroup& groupToOpen);
    engine::Routine DelayOpenGroup();

    // The creative build's fields, read with checks: a racer count within the grid, a lap count of
    // at least 1, a computer level within its table; none for an empty or unusable entry (logged
    // once per entry).
    static std::optional<int> ParseRiders(const std::string& text);
    static std::optional<int> ParseLaps(const std::string& text);
    static std::optional<int> ParseAILevel(const std::string& text);

    bool buildFinished() const { return _built >= _toBuild && _toBuild > 0; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void InitGroup();
    void StartBuilding();
    engine::Routine BuildButtons();
    engine::Routine FocusLater(engine::Ref<engine::RectTransform> item);
    void ApplyCreativeFields();

    int _built = 0;     // level buttons made so far (the build goes on where it stopped)
    int _toBuild = 0;
    bool _building = false;
    std::array<std::string, 3> _reportedEntries;  // the last entry of each field logged as unusable
};
