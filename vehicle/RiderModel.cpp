/*
 * Finds a rider model's clip player through subRoot; null without subRoot.
 */
#include "vehicle/RiderModel.h"

#include "engine/anim/Animation.h"

engine::Animation* RiderModel::clipPlayer() const {
    engine::Transform* s = subRoot.get();
    return s ? s->gameObject()->GetComponent<engine::Animation>() : nullptr;
}
