#pragma once
// The loading overlay and scene switcher, one for the run, kept across scene loads. It runs the
// start-up sequence (options, save migrations, player state, lobby), the switch to the lobby and
// the switch to a race scene, each as a routine under its overlay.
#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"
#include "foundation/SingletonComponent.h"

#include <string>

namespace engine {
class Text;
}

class ZoreLoadingScreen : public SingletonComponent<ZoreLoadingScreen> {
public:
    static constexpr const char* EMPTY_SCENE = "Empty";
    static constexpr const char* LOBBY_SCENE = "Lobby";

    // The overlay's root, active exactly while a routine runs; its text and its spinner.
    engine::Ref<engine::GameObject> rootBG;
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Transform> loadingCircle;

    void StartGame();
    void OpenLobby();
    // Shows `sceneBannerName` as the loading text and switches to the race scene `sceneName`; an
    // unknown scene is logged and the lobby comes back instead, so the overlay never stays up.
    void OpenInGame(const std::string& sceneName, const std::string& sceneBannerName);

    void Update() override;

private:
    engine::Routine StartGameProcess();
    engine::Routine OpenLobbyProcess();
    engine::Routine OpenInGameProcess(std::string sceneName);
    void SetLoadingText(const std::string& text);
    void ShowOverlay(bool shown);
};
