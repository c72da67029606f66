#pragma once
// The season map: the level buttons of one season.
#include "engine/core/Component.h"

class MapPanelV2 : public engine::Behaviour {
public:
    // -1: the current season.
    void SetChapter(int season);
};
