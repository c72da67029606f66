#pragma once
// An editor-side data asset that groups scene objects under separators; the game reads none of it.
#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "foundation/DataAsset.h"

#include <string>
#include <vector>

class HierarchyOrganizer : public DataAsset<HierarchyOrganizer> {
public:
    static constexpr const char* ASSET_PATH = "Prefab/Manager/HierarchyOrganizer";

    struct Item {
        bool separator = false;
        std::string name;
        engine::Ref<engine::Transform> target;
        Item() = default;
        explicit Item(std::string name) : name(std::move(name)) {}
    };

    engine::Ref<engine::GameObject> target;
    std::vector<Item> items;

    // Loaded once from ASSET_PATH on first access; null when missing.
    static HierarchyOrganizer* instance();

    // Object references cannot come from a file; names and separators can.
    void Deserialize(const engine::Json& json) override;

private:
    static inline engine::Ref<HierarchyOrganizer> _instance;
    static inline engine::PerRun<bool> _loaded{false};
};
