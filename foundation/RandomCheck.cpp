/*
 * Both checks restart their count before drawing, so with count 3 calls 3, 6 and 9 draw.
 */
#include "foundation/RandomCheck.h"

#include "engine/time/Random.h"

bool RandomCheck::Check() {
    if (++_count < count) return false;
    _count = 0;
    return engine::Random::value() <= percent;
}

bool RandomBoxCheck::Check() {
    if (++_count < count) return false;
    _count = 0;
    return _percentRandomBox.random() <= percent;
}
