#pragma once
// Marks the object that the track tools build a road from; it has no behaviour of its own.
#include "engine/Engine.h"

class RoadDataBuilder : public engine::Behaviour {};
