#pragma once
// The sound manager's template at "Prefab/Manager/AudioController": the manager with its sound
// table (assets/Resources/Prefab/Manager/AudioController.json) and the playing object that the
// pool clones. Start-up registers it before the first sound plays.
namespace content {

void RegisterAudioControllerTemplate();

}  // namespace content
