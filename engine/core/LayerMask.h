#pragma once
// Physics and render layers 0..31 with names; masks are bit sets of layers.
#include <initializer_list>
#include <string>

namespace engine {

struct LayerMask {
    int value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }
    static constexpr int Everything = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"

    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, const std::string& name);
    static int GetMask(std::initializer_list<std::string> names);
    static constexpr int Of(int layer) { return 1 << layer; }
};

}  // namespace engine
