#pragma once
// The screen templates under "Prefab/UI/": the two roots and the small overlays of the screen
// framework (curtain, wait, toast, the loading overlay and the start-up screen).
namespace content {

void RegisterScreenTemplates();

}  // namespace content
