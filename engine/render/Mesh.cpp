#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::SetFarDetail(std::function<std::shared_ptr<Mesh>()> make) {
    makeFarDetail_ = std::move(make);
    farDetail_.reset();
    farDetailVersion_ = version_;
}

Mesh* Mesh::FarDetail() {
    if (!makeFarDetail_ || farDetailVersion_ != version_) return nullptr;
    if (!farDetail_) farDetail_ = makeFarDetail_();
    return farDetail_.get();
}

void Mesh::MarkChanged() {
    ++version_;
    wholeVersion_ = version_;
    edits_.clear();
}

void Mesh::MarkVerticesChanged(int start, int count) {
    int n = vertexCount();
    // Summed in 64 bits so that a huge count can't overflow. With 10 vertices, start 8 and count 5
    // give the range 8 to 10.
    int end = static_cast<int>(std::min<long long>(n, static_cast<long long>(start) + std::max(0, count)));
    start = std::clamp(start, 0, n);
    ++version_;
    if (edits_.size() == kKeptEdits) {
        // The oldest edit is forgotten: readers from before it upload everything.
        wholeVersion_ = edits_.front().version;
        edits_.erase(edits_.begin());
    }
    edits_.push_back({version_, start, end});
}

// Merges the later edits into one covering range: 0 to 4 and 90 to 100 come back as 0 to 100. True
// with an empty range means no vertex needs uploading.
bool Mesh::ChangedVerticesSince(std::uint64_t version, int& start, int& end) const {
    if (version < wholeVersion_ || version > version_) return false;
    start = vertexCount();
    end = 0;
    for (const VertexEdit& e : edits_)
        if (e.version > version && e.start < e.end) {
            start = std::min(start, e.start);
            end = std::max(end, e.end);
        }
    if (start >= end) start = end = 0;
    return true;
}

int Mesh::triangleCount() const {
    size_t n = 0;
    for (auto& s : submeshes) n += s.size() / 3;
    return static_cast<int>(n);
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    uv.clear();
    // One empty list stays, because triangles() reads submeshes[0].
    submeshes.assign(1, {});
    bounds_ = Bounds();
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (auto& list : submeshes)
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            std::uint32_t a = list[i], b = list[i + 1], c = list[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Clockwise front faces in a left-handed frame.
            Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // The cross product is added unnormalized, so larger triangles weigh more in a shared
            // vertex's normal.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (auto& n : normals) n = n.normalized();
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    boundsVersion_ = version_;
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 mn = vertices[0], mx = vertices[0];
    for (auto& v : vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

}  // namespace engine
