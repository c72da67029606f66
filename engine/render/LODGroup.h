#pragma once
// Level-of-detail groups: levels ordered from most to least detailed, each used while the group's
// size on screen (its world size over the view's height at its distance, times the quality
// setting's LOD bias) stays at or above the level's threshold; below the last one nothing draws.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {

class Camera;
class Renderer;

struct LOD {
    float screenRelativeTransitionHeight = 0;
    std::vector<Ref<Renderer>> renderers;
};

class LODGroup : public Component {
public:
    LODGroup();
    // A clone's copy: the same levels (renderers of a cloned tree point at their copies).
    LODGroup(const LODGroup& other);
    ~LODGroup() override;

    void SetLODs(std::vector<LOD> lods) { lods_ = std::move(lods); }
    const std::vector<LOD>& GetLODs() const { return lods_; }
    int lodCount() const { return static_cast<int>(lods_.size()); }
    // World size of the group (the largest side of its box); 0 measures its renderers' bounds.
    float size = 0;
    bool enabled = true;
    // -1 chooses by distance; otherwise that level always shows.
    void ForceLOD(int index) { forced_ = index; }
    int forcedLOD() const { return forced_; }

    float RelativeHeight(const Camera& camera) const;
    // The level shown to this camera, or -1 when the group is culled.
    int ActiveLOD(const Camera& camera) const;
    bool Contains(const Renderer* r) const;
    bool InLOD(const Renderer* r, int lod) const;

    static const std::vector<LODGroup*>& all();

private:
    std::vector<LOD> lods_;
    int forced_ = -1;
};

}  // namespace engine
