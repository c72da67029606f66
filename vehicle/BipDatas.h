#pragma once
// Every recorded rider motion, by name ("Prefab/Tool/BipDatas").
//
// File form: {"bipMotions": [{"name": "Reverse", "bipFrames": [{"bipDatas": [[px, py, pz, qx, qy, qz, qw],
// ... one per bone, 31]}, ...]}, ...]}: each bone's local position and rotation. A motion with a
// frame of another bone count or a malformed number is left out and named in the log.
#include "foundation/DataAsset.h"
#include "vehicle/BipManager.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BipDatas : public DataAsset<BipDatas> {
public:
    static constexpr const char* ASSET_PATH = "Prefab/Tool/BipDatas";
    using BipMotion = BipManager::BipMotion;

    std::vector<std::shared_ptr<BipMotion>> bipMotions;

    // The asset, read on first use (empty, and logged, when the file is missing).
    static BipDatas* instance();
    // The first motion with exactly that name; null for none.
    std::shared_ptr<BipMotion> GetMotion(std::string_view name) const;
    // Replaces a motion of the same name; the new one goes to the end of the list.
    void AddMotion(std::shared_ptr<BipMotion> motion);

    void Deserialize(const engine::Json& json) override;
    engine::Json ToJson() const;
};
