#pragma once
// A level of the level-group map: the map's name and banner, the level number, its stars, a lock
// and the marker of the latest open level. Pressing an open level starts its race at once; once a
// start has begun the button ignores presses.
#include "data/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class MapButton : public engine::Behaviour {
public:
    static constexpr const char* LEVEL_FORMAT = "关卡 {0}";

    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> lastMapGO, unlockedGO, lockedGO;
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::Text> mapName, mapLevel;
    engine::Ref<engine::Image> mapBanner;
    GameData::CampaignData* raceData = nullptr;  // the player state's record; not owned
    bool isStarting = false;

    bool IsLastestMap() const { return raceData && raceData->star == 0; }
    void InitData(GameData::CampaignData* data);
    void Play();

    void Awake() override;

private:
    bool _bound = false;
};
