/*
 * Fills a 32-entry distance table from the configured layer masks at Start and hands it to the
 * camera, until TurnOff zeroes it.
 */
#include "race/CameraCullingDistances.h"

#include "engine/core/GameObject.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"

int CameraCullingDistances::ToLayer(int bitmask) {
    if (bitmask <= 0) return 31;
    int layer = 0;
    // Counts the shifts needed to reach 1: mask 12 goes 6, 3, 1 and gives layer 3.
    while (bitmask > 1) {
        bitmask >>= 1;
        ++layer;
    }
    return layer;
}

void CameraCullingDistances::TurnOff() {
    engine::Debug::LogDebug("Turn Off");
    distances.fill(0);
    if (engine::Camera* cam = camera.get()) cam->SetLayerCullDistances(distances);
}

void CameraCullingDistances::Start() {
    camera = GetComponent<engine::Camera>();
    for (const auto& d : datas) distances[static_cast<size_t>(ToLayer(d.layer))] = d.distance;
    if (engine::Camera* cam = camera.get()) cam->SetLayerCullDistances(distances);
}
