/*
 * Chooses which detail level of a group a camera sees. Constructors and the destructor keep a
 * per-world list of groups, which all() exposes. ActiveLOD() compares the height from
 * RelativeHeight() with each level's threshold, unless a level is forced. The `enabled` flag is
 * not consulted here, so callers of ActiveLOD() have to test it themselves.
 */
#include "engine/render/LODGroup.h"

#include "engine/core/World.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {
namespace {
// Each world keeps its own list.
std::vector<LODGroup*>& Registry() { return WorldState<std::vector<LODGroup*>>(); }
}  // namespace

LODGroup::LODGroup() { Registry().push_back(this); }
LODGroup::LODGroup(const LODGroup& other)
    : Component(other), size(other.size), enabled(other.enabled), lods_(other.lods_), forced_(other.forced_) {
    // A copy must register itself, as the default constructor does not run for it.
    Registry().push_back(this);
}
LODGroup::~LODGroup() { std::erase(Registry(), this); }
const std::vector<LODGroup*>& LODGroup::all() { return Registry(); }

float LODGroup::RelativeHeight(const Camera& cam) const {
    float s = size;
    Vector3 center = transform()->position();
    bool any = false;
    Bounds b;
    for (auto& l : lods_)
        for (auto& r : l.renderers)
            if (Renderer* rr = r.get()) {
                Bounds rb = rr->bounds();
                // The first box replaces the default one; encapsulating into that would pull its
                // own extent into the result.
                if (!any) b = rb; else b.Encapsulate(rb);
                any = true;
            }
    if (any) center = b.center;
    if (s <= 0) {
        Vector3 e = b.size();
        s = std::max(e.x, std::max(e.y, e.z));
    } else {
        // A set size is in local units, so the largest absolute axis scale turns it into world
        // size; measured bounds skip this.
        s *= std::max(std::fabs(transform()->lossyScale().x),
                      std::max(std::fabs(transform()->lossyScale().y), std::fabs(transform()->lossyScale().z)));
    }
    float viewHeight;
    if (cam.orthographic) {
        viewHeight = cam.orthographicSize * 2;
    } else {
        float d = Vector3::Distance(cam.transform()->position(), center);
        // Height of the view at that distance: 60 degrees at distance 10 gives 2 * 10 * tan(30°),
        // about 11.55, so a size of 2 yields about 0.17 before the bias.
        viewHeight = 2 * d * std::tan(cam.fieldOfView() * Mathf::Deg2Rad * 0.5f);
    }
    // Avoids dividing by zero when the camera sits on the centre; infinity passes any finite
    // threshold, giving level 0.
    if (viewHeight <= 1e-6f) return Mathf::Infinity;
    return s / viewHeight * QualitySettings::lodBias();
}

int LODGroup::ActiveLOD(const Camera& cam) const {
    if (lods_.empty()) return -1;
    if (forced_ >= 0) return std::min(forced_, lodCount() - 1);
    float h = RelativeHeight(cam);
    // The first match wins, so thresholds must descend: with 0.6, 0.3 and 0.1, a height of 0.4
    // gives level 1 and 0.05 gives -1.
    for (int i = 0; i < lodCount(); ++i)
        if (h >= lods_[static_cast<size_t>(i)].screenRelativeTransitionHeight) return i;
    return -1;
}

bool LODGroup::Contains(const Renderer* r) const {
    for (int i = 0; i < lodCount(); ++i)
        if (InLOD(r, i)) return true;
    return false;
}

bool LODGroup::InLOD(const Renderer* r, int lod) const {
    if (lod < 0 || lod >= lodCount()) return false;
    for (auto& x : lods_[static_cast<size_t>(lod)].renderers)
        if (x.get() == r) return true;
    return false;
}

}  // namespace engine
