/*
 * Makes further lines by cloning a line's own object under root.
 */
#include "screens/LegacyScreens.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"

UI_RaceRewardExplain_UILinker* UI_RaceRewardExplain_UILinker::New(float y) {
    engine::GameObject* clone = engine::Object::Instantiate(gameObject(), root.get());
    // The position is local to root: a y of 0 lands at 207, and -207 lands on root's origin.
    clone->transform()->SetLocalPosition(engine::Vector3(0, y + 207, 0));
    clone->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
    return clone->GetComponent<UI_RaceRewardExplain_UILinker>();
}
