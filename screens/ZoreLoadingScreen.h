#pragma once
// The loading overlay and scene switcher, one for the run, kept across scene loads. Its routines
// (start-up, lobby and race switches) join here with the screen code; until then OpenInGame records
// what it was asked (requests()) and switches nothing.
#include "foundation/CallHistory.h"
#include "foundation/SingletonComponent.h"

#include <string>
#include <vector>

class ZoreLoadingScreen : public SingletonComponent<ZoreLoadingScreen> {
public:
    static constexpr const char* EMPTY_SCENE = "Empty";

    // Shows `sceneBannerName` as the loading text and switches to the race scene `sceneName`.
    void OpenInGame(const std::string& sceneName, const std::string& sceneBannerName);

    static CallHistory& requests();
};
