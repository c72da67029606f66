/*
 * Adds up the campaign's stars and writes them to the label once, on Awake; stars won later do not
 * change it.
 */
#include "lobby/PlayerTotalStartText.h"

#include "data/VeskManager.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

std::string PlayerTotalStartText::Total() {
    VeskManager* manager = VeskManager::Instance.get();
    const int count = manager ? manager->RaceDataCount() : 0;
    int stars = 0;
    for (int i = 0; i < count; ++i)
        if (const GameData::CampaignData* level = manager->GetRaceData(i); level && level->star > 0) stars += level->star;
    // Ten levels with 12 stars give "12/30"; without a manager it is "0/0".
    return fmt::format("{}/{}", stars, 3 * count);
}

void PlayerTotalStartText::Awake() {
    if (engine::Text* t = text.get()) t->text = Total();
}
