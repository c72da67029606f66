#pragma once
// The player's options. So far only the speed unit that the data records and the unit texts use;
// the other options, their load, save and apply steps join this class in place.
#include "foundation/DataAsset.h"

class GameSetting : public DataAsset<GameSetting> {
public:
    enum class SpeedUnit : int { KPH = 0, MPH = 1 };

    static constexpr const char* ASSET_PATH = "Prefab/Manager/GameSetting";
    // The options of the run: the asset at ASSET_PATH, or defaults when there is none.
    static GameSetting* instance();

    SpeedUnit speedUnit = SpeedUnit::KPH;

    // Stores the options; reports that they are not stored yet until they join this class.
    void Save();
};
