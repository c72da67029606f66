#pragma once
// The season-complete panel of the result screen, shown after a won season finale: it pays the
// season's reward (a decal for the best owned bike, else cash) when it appears, and its button leads
// on to the next season.
#include "data/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

class ChapterCompletePanel : public engine::Behaviour {
public:
    using OnNextSeason = std::function<void()>;

    OnNextSeason onNextSeason;
    engine::Ref<engine::Button> toNewSeasonBtn;
    engine::Ref<engine::GameObject> cashRewardGO;
    engine::Ref<engine::GameObject> decalRewardGO;
    engine::Ref<engine::Text> cashText;
    engine::Ref<engine::Image> decalImg;
    engine::Ref<engine::RectTransform> rewardHolder;
    engine::Ref<engine::CanvasGroup> mainGroup;

    void Awake() override;

    void Show();
    // Pays the season's reward; only the first call of a panel pays.
    void SetupReward();
    void SetRewardCash(int cash);
    void SetRewardDecal(std::shared_ptr<engine::Sprite> banner);
    void ToNextSeason();

    // The decal a season pays to this bike: the lowest one it lacks that both its store sells and its
    // model can show; -1 when none is left (or the bike has no store).
    static int SeasonRewardDecal(GameData& data, const GameData::PurchaseMotorbike& bike);

    bool rewardGiven() const { return _rewardGiven; }

private:
    bool _rewardGiven = false;
    bool _toNextSeasonRunning = false;
};

// An empty component of the finish canvas.
class ChapterRewardPanel : public engine::Behaviour {};
