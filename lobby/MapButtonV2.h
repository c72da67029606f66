#pragma once
// A level button of the season map, and its variant that advertises the season finale's reward.
// Pressing an open level launches its campaign race: the lock, the connection rule and a pending
// pre-race interstitial are checked first. Once a launch has begun the button ignores presses until
// it is shown again, so a second press during the load starts no second race.
#include "data/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class MapButtonV2 : public engine::Behaviour {
public:
    static constexpr const char* RACE_AD_PLACEMENT = "select_map_race";

    engine::Ref<engine::Image> mapBanner;
    engine::Ref<engine::Text> levelText, cashText;
    engine::Ref<engine::GameObject> currentLevelGO, lockGO, completeGO;
    engine::Ref<engine::Button> button;

    GameData::CampaignData* campaignData = nullptr;  // the player state's record; not owned
    bool isLocked = true;
    bool isCompleted = true;
    // A launch has passed its checks; further presses are ignored until the next InitData.
    bool isStarting = false;

    virtual void InitData(GameData::CampaignData* data);
    void TryPlay();

    void Awake() override;

protected:
    void InitBase(GameData::CampaignData* data);

private:
    void StartRace();
    bool _bound = false;
};

class SpecialMapButton : public MapButtonV2 {
public:
    engine::Ref<engine::RectTransform> textFrameRT;
    engine::Vector2 lockPosition, unlockPosition;
    engine::Ref<engine::GameObject> tickGO;
    engine::Ref<engine::RectTransform> contentFrame, rewardFrame;
    engine::Ref<engine::Text> contentText, rewardText;

    void InitData(GameData::CampaignData* data) override;
    static bool IsDecalAvailable();
};
