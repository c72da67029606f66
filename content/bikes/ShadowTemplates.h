#pragma once
// The two halves of a racing bike's shadow: flat dark strips that reach from the bike's centre line
// to one side, so that scaling one along x stretches it sideways. Both are built on the right;
// the bike mirrors the left one (negative x scale) when it lays them out.
namespace content {

// Registers "Prefabs/HalfShadowLeft" and "Prefabs/HalfShadowRight" (the game environment's paths),
// once.
void RegisterHalfShadowTemplates();

}  // namespace content
