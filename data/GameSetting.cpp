#include "data/GameSetting.h"

#include "engine/core/Debug.h"

GameSetting* GameSetting::instance() {
    if (auto* s = LoadAsset(ASSET_PATH)) return s;
    // No authored options: defaults, registered so every caller shares them.
    engine::Resources::RegisterAsset(ASSET_PATH, std::make_unique<GameSetting>());
    return LoadAsset(ASSET_PATH);
}

void GameSetting::Save() { engine::Debug::Log("[GameSetting] the options are not stored yet"); }
