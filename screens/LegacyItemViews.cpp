/*
 * Copies a tween's current colour to a badge or frame sprite each frame while that object is
 * active, and steps the shop row's advert status.
 */
#include "screens/LegacyItemViews.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "screens/UITweenColor.h"

void UI_Shop_UILinker::Update() {
    if (engine::GameObject* badge = specialBadge.get(); badge && badge->activeSelf())
        if (specialBadgeSprite && specialBadgeTweenColor) specialBadgeSprite->color = specialBadgeTweenColor->now;
    // The returned status is handed back in on the next frame, so the callback can work as a small
    // state machine.
    if (onUpdateAdvertise)
        advertiseStatus = onUpdateAdvertise(advertiseStatus, advertiseButton.get(), advertise.get(), advertiseTime.get());
}

void UI_Event_UILinker::Update() {
    if (engine::GameObject* frameGo = rewardFrame.get(); frameGo && frameGo->activeSelf())
        if (rewardFrameSprite && rewardFrameTweenColor) rewardFrameSprite->color = rewardFrameTweenColor->now;
}
