/*
 * Declares list rows that mostly hold references to their widgets and the data they show. Only the
 * shop and event rows do work of their own, in Update; the motorbike and campaign rows are plain
 * holders.
 */
#pragma once
// Row views of the earlier lobby's lists (shop, events, campaign groups), kept with their widget
// references; nothing in the current game builds them.
#include "data/GameData.h"
#include "screens/UIScrollViewHelper.h"

#include <any>
#include <array>
#include <functional>

namespace engine {
class Button;
class GameObject;
class Image;
class Scrollbar;
class Text;
class Transform;
}  // namespace engine
class UITweenColor;

class UI_Shop_UILinker : public UIScrollViewHelperUILinker {
public:
    using UpdateAdvertise = std::function<int(int status, engine::Button* button, engine::Text* label, engine::Text* time)>;

    // Can hold any copyable type, so a reader must cast to the exact type that was stored;
    // std::any_cast by value throws on a mismatch, its pointer form gives null.
    std::any data;
    engine::Ref<engine::Image> frameSprite;
    engine::Ref<engine::GameObject> select, specialBadge;
    engine::Ref<engine::Image> specialBadgeSprite;
    // Update only reads the tween's present colour. If this or the sprite is empty, the sprite
    // keeps the colour it has.
    engine::Ref<UITweenColor> specialBadgeTweenColor;
    engine::Ref<engine::GameObject> newBadge, hitBadge, newHitBadge;
    engine::Ref<engine::Text> title, level, levelLabel;
    engine::Ref<engine::Button> imageButton;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::GameObject> _lock;
    engine::Ref<engine::Text> contents;
    engine::Ref<engine::Button> selectButton;
    // Update passes this to the callback and stores the answer here; without a callback the value
    // stays as it is, -1 at the start.
    int advertiseStatus = -1;
    engine::Ref<engine::Button> advertiseButton;
    engine::Ref<engine::Text> advertise, advertiseTime;
    // Called every frame while set, whether or not the special badge shows. It receives raw
    // pointers, which are null for references that are empty, so it has to check them.
    UpdateAdvertise onUpdateAdvertise;
    engine::Ref<engine::Button> coinButton;
    engine::Ref<engine::Image> coinIcon;
    engine::Ref<engine::Text> coin;
    engine::Ref<engine::Button> oilButton;
    engine::Ref<engine::Image> oilIcon;
    engine::Ref<engine::Text> oil;
    engine::Ref<engine::Button> cashButton;
    engine::Ref<engine::Image> cashIcon;
    engine::Ref<engine::Text> cash;
    engine::Ref<engine::Button> freeButton;

    // The special badge takes the tween's colour while it shows; then the advert status moves on.
    void Update() override;
};

class UI_Shop_MotorbikeUILinker : public UIScrollViewHelperUILinker {
public:
    // One statistic: the item's value, its upgrade and its base, with the value's label.
    struct Statistic {
        engine::Ref<engine::GameObject> item;
        engine::Ref<engine::Scrollbar> upgradeSlider, baseSlider;
        engine::Ref<engine::Text> value;
    };
    engine::Ref<engine::GameObject> select, newBadge, hitBadge;
    engine::Ref<engine::Text> title, contents, level;
    engine::Ref<engine::Image> image;
    // The size is fixed, so valid indices are 0 to 2.
    std::array<engine::Ref<engine::Transform>, 3> pageNumbers;
    engine::Ref<engine::Image> classGuide;
    engine::Ref<engine::Text> classLabel;
    engine::Ref<engine::GameObject> _lock;
    // The four statistics share one layout, so code that fills one can fill the others through a
    // Statistic reference.
    Statistic speed, torque, curve, brake;
    engine::Ref<engine::Text> speedUnit;
    engine::Ref<engine::Button> selectButton, advertiseButton, coinButton, oilButton, freeButton;
};

class UI_Event_UILinker : public UIScrollViewHelperUILinker {
public:
    // A plain pointer that this row does not free: the event data must outlive its use here, and
    // it is null until a row is bound.
    GameData::EventData* data = nullptr;
    engine::Ref<engine::Image> frame;
    engine::Ref<engine::GameObject> rewardFrame;
    engine::Ref<engine::Image> rewardFrameSprite;
    // Its colour reaches the sprite only while rewardFrame is active; hiding that object stops the
    // copying.
    engine::Ref<UITweenColor> rewardFrameTweenColor;
    engine::Ref<engine::Text> number, title, experience;
    engine::Ref<engine::Image> coinIcon, oilIcon;
    engine::Ref<engine::Text> value;
    engine::Ref<engine::Scrollbar> completeSlider;
    engine::Ref<engine::Text> completeValue;
    engine::Ref<engine::Button> rewardButton;
    engine::Ref<engine::GameObject> achieved;

    // The reward frame takes the tween's colour while it shows.
    void Update() override;
};

class UI_Race_CampaignGroupUILinker : public UIScrollViewHelperUILinker {
public:
    // One difficulty block of a group.
    struct Block {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Scrollbar> starSlider, completeSlider;
        engine::Ref<engine::Text> starValue, completeValue;
    };
    // Not owned, and null until set, as with the event row's data.
    GameData::CampaignGroupData* groupData = nullptr;
    engine::Ref<engine::Image> rootTexture;
    engine::Ref<engine::Text> title;
    // These belong to the group as a whole; each Block has its own bars under the same names.
    engine::Ref<engine::Scrollbar> starSlider, completeSlider;
    engine::Ref<engine::Text> starValue, completeValue;
    Block amateur, pro, championship;
};
