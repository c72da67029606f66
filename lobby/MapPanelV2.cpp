#include "lobby/MapPanelV2.h"

#include "engine/core/Debug.h"

#include <string>

void MapPanelV2::SetChapter(int season) {
    engine::Debug::Log("[MapPanelV2] SetChapter " + std::to_string(season) + " (map not built yet)");
}
