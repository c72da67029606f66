#include "data/GameSetting.h"

GameSetting* GameSetting::instance() {
    if (auto* s = LoadAsset(ASSET_PATH)) return s;
    // No authored options: defaults, registered so every caller shares them.
    engine::Resources::RegisterAsset(ASSET_PATH, std::make_unique<GameSetting>());
    return LoadAsset(ASSET_PATH);
}
