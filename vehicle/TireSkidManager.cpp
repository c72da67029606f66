/*
 * Keeps a fixed set of quads for skid marks and sends their changes to the render mesh.
 * NewPolyIndex hands out blocks in rotation and records the owner, which writes straight into
 * vertices and reports the range through Refresh. LateUpdate then copies the reported span, or the
 * whole set when that is asked for or the mesh size differs. Owners are plain pointers, so an
 * emitter must give its block back before it is destroyed.
 */
#include "vehicle/TireSkidManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "vehicle/TireSkidController.h"

#include <algorithm>

TireSkidManager::TireSkidManager()
    : vertices(4 * POLY_MAX_COUNT), normals(4 * POLY_MAX_COUNT), UVs(4 * POLY_MAX_COUNT), triangles(6 * POLY_MAX_COUNT) {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(POLY_MAX_COUNT); ++i) {
        const std::uint32_t v = 4 * i;
        UVs[v] = engine::Vector2(0, 0);
        UVs[v + 1] = engine::Vector2(1, 0);
        UVs[v + 2] = engine::Vector2(0, 1);
        UVs[v + 3] = engine::Vector2(1, 1);
        const std::size_t t = 6 * static_cast<std::size_t>(i);
        // Quad 1 gives triangles 4, 6, 5 and 5, 6, 7: both wind the same way and share a diagonal.
        triangles[t] = v;
        triangles[t + 1] = v + 2;
        triangles[t + 2] = v + 1;
        triangles[t + 3] = v + 1;
        triangles[t + 4] = v + 2;
        triangles[t + 5] = v + 3;
    }
}

TireSkidManager* TireSkidManager::instance() {
    if (!_instance.get()) {
        _instance = NewInstance(TEMPLATE_PATH, false);
        // BuildMesh returns at once if Awake has already made the mesh.
        if (TireSkidManager* made = _instance.get()) made->BuildMesh();
    }
    return _instance.get();
}

void TireSkidManager::Awake() { BuildMesh(); }

// The template carries the mesh object and its material; a plain object gets both here.
void TireSkidManager::BuildMesh() {
    if (_mesh) return;
    engine::GameObject* go = gameObject();
    auto* filter = go->GetComponent<engine::MeshFilter>();
    if (!filter) filter = go->AddComponent<engine::MeshFilter>();
    if (!go->GetComponent<engine::MeshRenderer>()) go->AddComponent<engine::MeshRenderer>();
    _mesh = std::make_shared<engine::Mesh>("Tire Skid");
    _mesh->dynamic = true;
    filter->SetSharedMesh(_mesh);
    _refresh = true;
}

int TireSkidManager::NewPolyIndex() { return NewPolyIndex(nullptr); }

int TireSkidManager::NewPolyIndex(TireSkidController* owner) {
    const int first = _polyIndex;
    // From 380 the next start is 400 % 400 = 0. A block given back early still waits for its turn.
    _polyIndex = (_polyIndex + POLY_BLOCK_COUNT) % POLY_MAX_COUNT;
    TireSkidController*& held = _owners[static_cast<std::size_t>(first / POLY_BLOCK_COUNT)];
    if (held && held != owner) held->LoseBlock();
    held = owner;
    return first;
}

void TireSkidManager::ReleaseBlock(int firstQuad, const TireSkidController* owner) {
    if (firstQuad < 0 || firstQuad >= POLY_MAX_COUNT) return;
    TireSkidController*& held = _owners[static_cast<std::size_t>(firstQuad / POLY_BLOCK_COUNT)];
    // A block that has since passed to another emitter keeps its new owner.
    if (held == owner) held = nullptr;
}

void TireSkidManager::Refresh(int start, int count) {
    if (!_refresh || _wholeRefresh) {
        _dirtyStart = start;
        _dirtyEnd = start + count;
    } else {
        // Ranges merge into one span: 160 to 164 and 240 to 244 become 160 to 244, and the
        // vertices between are copied too.
        _dirtyStart = std::min(_dirtyStart, start);
        _dirtyEnd = std::max(_dirtyEnd, start + count);
    }
    if (!_refresh) _wholeRefresh = false;
    _refresh = true;
}

// The whole mesh the first time; afterwards only the vertices the emitters rewrote.
void TireSkidManager::LateUpdate() {
    if (!_refresh || !_mesh) return;
    // The partial copy below needs a mesh array of full size, so a differing count forces the
    // whole upload.
    const bool whole = _wholeRefresh || _mesh->vertexCount() != static_cast<int>(vertices.size());
    if (whole) {
        _mesh->Clear();
        _mesh->vertices = vertices;
        _mesh->normals = normals;
        _mesh->uv = UVs;
        _mesh->triangles() = triangles;
        _mesh->MarkChanged();
    } else if (_dirtyEnd > _dirtyStart) {
        std::copy(vertices.begin() + _dirtyStart, vertices.begin() + _dirtyEnd, _mesh->vertices.begin() + _dirtyStart);
        _mesh->MarkVerticesChanged(_dirtyStart, _dirtyEnd - _dirtyStart);
    }
    _refresh = false;
    _wholeRefresh = false;
}

void TireSkidManager::OnDestroy() {
    for (TireSkidController*& held : _owners) {
        // An emitter that kept its flag could write into a later manager's block that it does not
        // own.
        if (held) held->LoseBlock();
        held = nullptr;
    }
}
