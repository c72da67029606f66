#pragma once
// The race screens' templates under "Prefab/UI/": the race HUD and the race intro.
namespace content {

void RegisterRaceScreenTemplates();

}  // namespace content
