/*
 * Shows one level of a model at a time, chosen each frame from an averaged distance to the shared
 * target. Awake scales the authored distances and forces a known starting state; after that Update
 * picks a level and Show passes it on to the renderers.
 */
#include "race/DistanceLOD.h"

#include "engine/math/Vector.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

void DistanceLOD::Data::SetEnabled(bool value) {
    if (_enabled == value) return;
    Apply(value);
}

void DistanceLOD::Data::Apply(bool value) {
    _enabled = value;
    for (const auto& r : renderers)
        if (engine::Renderer* renderer = r.get()) renderer->SetEnabled(value);
}

void DistanceLOD::Initialize(const std::vector<float>& distances) {
    datas.clear();
    for (float d : distances) {
        Data data;
        data.distance = d;
        datas.push_back(std::move(data));
    }
    datasLength = static_cast<int>(datas.size());
    _level = 0;
    // Points into datas, so a change to the vector's size must be followed by setting it again.
    _data = datas.empty() ? nullptr : &datas.front();
}

void DistanceLOD::Add(int level, engine::Renderer* renderer) {
    if (!renderer || level < 0 || level >= static_cast<int>(datas.size())) return;
    datas[static_cast<size_t>(level)].renderers.emplace_back(renderer);
}

void DistanceLOD::Awake() {
    datasLength = static_cast<int>(datas.size());
    float bias = engine::QualitySettings::lodBias();
    for (int i = 0; i < datasLength; ++i) {
        Data& data = datas[static_cast<size_t>(i)];
        // The first wake records the authored distance and later wakes scale from it: 20 with a
        // bias of 2 gives 40 each time, not 80.
        if (data._authoredDistance < 0) data._authoredDistance = data.distance;
        data.distance = data._authoredDistance * bias;
        // Apply, not SetEnabled: levels start out recorded as enabled, so SetEnabled(true) would
        // return without touching level 0's renderers.
        data.Apply(i == 0);
    }
    _level = 0;
    _data = datas.empty() ? nullptr : &datas.front();
    _transform = transform();
}

void DistanceLOD::Show(int level) {
    for (int i = 0; i < datasLength; ++i) datas[static_cast<size_t>(i)].SetEnabled(i == level);
    _level = level;
    _data = &datas[static_cast<size_t>(level)];
}

void DistanceLOD::Update() {
    datasLength = static_cast<int>(datas.size());
    engine::Transform* from = target.get();
    if (!from) {
        if (_level != 0 && datasLength > 0) Show(0);
        return;
    }
    _distance = _distanceAverage.Put(engine::Vector3::Distance(from->position(), transform()->position()));
    if (datasLength == 0) return;
    int chosen = datasLength - 1;
    if (forceHighestLOD) {
        chosen = 0;
    } else {
        for (int i = 0; i < datasLength; ++i) {
            // The last level has no upper limit. With limits 40 and 120, a distance of 50 picks
            // level 1, and so does 500; a beginLevel past the end also lands on the last level.
            if ((i >= beginLevel && _distance <= datas[static_cast<size_t>(i)].distance) || i == datasLength - 1) {
                chosen = i;
                break;
            }
        }
    }
    Show(chosen);
}
