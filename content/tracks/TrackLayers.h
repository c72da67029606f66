#pragma once
// The physics layers a track is built on: the contract with the bikes' rays and contacts.
#include <string>

namespace TrackLayers {
constexpr int RoadLimit = 10;
constexpr int Normal = 11;
constexpr int NormalDirt = 12;
constexpr int Curb = 13;
constexpr int Dirt = 14;
constexpr int Grass = 15;
constexpr int FinishLine = 20;
constexpr int TutorialFinish = 21;

// "Normal", "NormalDirt", "Curb", "Dirt", "Grass" to their layers; -1 for anything else.
int SurfaceLayer(const std::string& name);
const char* SurfaceName(int layer);
}  // namespace TrackLayers
