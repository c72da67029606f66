#pragma once
// Components of the lobby's canvas UI that only hold what a designer placed on them.
#include "data/GameData.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

class CanvasScalerMatch : public engine::Behaviour {};

// A canvas text with nothing of its own.
class TextEllipsis : public engine::Text {};

// A shop item tile.
class ItemController : public engine::Behaviour {
public:
    engine::Ref<engine::Button> buttonItem;
    engine::Ref<engine::Image> imageItem;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::GameObject> goLock;
    engine::Ref<engine::GameObject> goLock2;
    engine::Ref<engine::GameObject> goSelected;
    engine::Ref<engine::GameObject> goNew;
};

// A league tile.
class LeagueController : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::GameObject> goLock;
};

// A track tile.
class TrackController : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> textTrackName;
    engine::Ref<engine::Image> star;
    engine::Ref<engine::Image> iconMap;
    engine::Color campaignColor = engine::Color::white();
    engine::Ref<engine::GameObject> goLock;
    engine::Ref<engine::Text> textLock;
    engine::Ref<engine::Button> buttonPlay;
    engine::Ref<engine::Text> textAILevel;
    GameData::RaceType raceType = GameData::RaceType::Campaign;
    GameData::RaceData raceData;
};
