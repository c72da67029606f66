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
// The bikes' side of the contract.
constexpr int RespawnImmunity = 7;
constexpr int Motorbike = 9;

// "Normal", "NormalDirt", "Curb", "Dirt", "Grass" to their layers; -1 for anything else.
int SurfaceLayer(const std::string& name);
const char* SurfaceName(int layer);
// Names every layer of the contract in the layer table, so look-ups by name ("Normal" for the
// start marker's road probe) find them (idempotent).
void RegisterNames();
}  // namespace TrackLayers
