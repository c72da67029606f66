#pragma once
// The one mesh that holds every skid mark of a race. Each emitter (one wheel) owns a block of
// quads; an emitter past the last block takes the oldest block back. The manager lives with the
// scene it was made in, so each race starts with an empty mesh.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "foundation/SingletonService.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Mesh;
}
class TireSkidController;

class TireSkidManager : public SingletonService<TireSkidManager> {
public:
    static constexpr int POLY_MAX_COUNT = 400;
    static constexpr int POLY_BLOCK_COUNT = 20;
    static constexpr int POLY_USER_COUNT = 20;
    static constexpr const char* TEMPLATE_PATH = "Prefab/Tool/TireSkidManager";

    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> UVs;
    std::vector<std::uint32_t> triangles;
    std::shared_ptr<engine::Mesh> _mesh;
    int _polyIndex = 0;
    bool _refresh = false;

    TireSkidManager();
    // The scene's manager, made from its template on first use.
    static TireSkidManager* instance();
    // The scene's manager when one exists; never makes one.
    static TireSkidManager* existing() { return _instance.get(); }

    // The next block's first quad; the blocks are handed out in turn, and once all are out the
    // oldest one is taken back from its emitter.
    int NewPolyIndex();
    // Takes the next block for an emitter; the emitter that held it before loses it.
    int NewPolyIndex(TireSkidController* owner);
    // Gives a block back (its emitter is going away).
    void ReleaseBlock(int firstQuad, const TireSkidController* owner);
    // The whole mesh is uploaded again after the frame.
    void Refresh() {
        _refresh = true;
        _wholeRefresh = true;
    }
    // Vertices start .. start + count - 1 were rewritten: only they are uploaded again.
    void Refresh(int start, int count);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<TireSkidManager> _instance;
    std::array<TireSkidController*, POLY_MAX_COUNT / POLY_BLOCK_COUNT> _owners{};
    // The rewritten vertex range since the last upload; empty (start >= end) when a refresh asks
    // for the whole mesh.
    int _dirtyStart = 0, _dirtyEnd = 0;
    bool _wholeRefresh = true;
    void BuildMesh();
};
