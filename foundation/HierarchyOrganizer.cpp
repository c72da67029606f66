/*
 * Loads the organizer asset on demand and fills its item list from JSON, leaving the current list
 * alone when "items" is not an array.
 */
#include "foundation/HierarchyOrganizer.h"

HierarchyOrganizer* HierarchyOrganizer::instance() {
    if (!_loaded) {
        // Set before loading, so a missing asset is not searched for again on every access.
        _loaded = true;
        _instance = LoadAsset(ASSET_PATH);
    }
    return _instance;
}

void HierarchyOrganizer::Deserialize(const engine::Json& json) {
    auto it = json.find("items");
    if (it == json.end() || !it->is_array()) return;
    items.clear();
    for (const auto& entry : *it) {
        if (!entry.is_object()) continue;
        Item item(entry.value("name", std::string()));
        item.separator = entry.value("separator", false);
        items.push_back(std::move(item));
    }
}
