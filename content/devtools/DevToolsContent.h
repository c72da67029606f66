#pragma once
// The developer tools' content: the cheat keypad's template, the performance test scene and the
// console's commands.
namespace content {

void RegisterCheatKeypadTemplate();
// The scene "PerformanceCheck": copies of a bike model under a camera, with the frame rate.
void RegisterPerformanceScene();
void RegisterDeveloperTools();

}  // namespace content
